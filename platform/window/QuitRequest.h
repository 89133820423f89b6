// QuitRequest.h -- between QuitSignals.cpp and the system's handler of quit requests.
#pragma once

// Records a quit request (a signal, the console's Ctrl-C). True when the program must end at
// once with ExitCode: a second request, or one while nothing defers it. Only reads and writes
// flags, so a signal handler may call it.
bool NoteQuitRequest();
