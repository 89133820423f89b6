// OutputKeeper.h -- between AudioLib.cpp and the system's answer on whether a thread of the
// program's own may watch the sound output.
#pragma once

// True where the keeper thread watches the output device and opens it anew once it has gone
// (Linux, Windows). False in a web page, whose program has one thread: SDL's output there pulls
// the mix from the browser's audio callbacks on it, and the page's output does not go away.
bool OutputKeeperRuns();
