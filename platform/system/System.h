// System.h -- the process's services that differ between systems: numbers read the same in
// every locale, the heap's settings for the frames, the standard streams of a window program
// and the consoles they reach.
// One implementation per system (linux/System.cpp, windows/System.cpp).
#pragma once

// strtod in the "C" locale, whatever locale the process runs in: a decimal point is always '.'.
// Same contract as strtod otherwise (end, when given, points past the number; errno on range).
double StrToDoubleC(const char* text, char** end);

// The GL driver frees and takes again tens of megabytes in every crowded frame (vertex data,
// the rasteriser's bins). KeepHeapForFrames sets the C library's two heap thresholds so that this
// memory stays in the process instead of being returned and faulted in again every frame
// (hundreds of page faults a frame):
// - trim threshold 64 MB: up to 64 MB of freed memory at the top of the heap stay there;
// - mapping threshold 32 MB (glibc's largest): blocks up to 32 MB come from the heap rather than
//   from a mapping of their own. Setting the trim threshold also stops glibc from raising this
//   one from its 128 KB start, so the driver's larger per-frame buffers would otherwise be
//   mapped and unmapped every frame.
// On Windows the C library's heap has no such settings and nothing is changed.
// Call once at start-up, before the window exists.
void KeepHeapForFrames();

// Windows' C runtime writes "\r\n" for every "\n" on standard output; after this call it writes
// what the program writes, as on Linux, so that a report (velmora-sim's) is the same bytes on
// both systems. Elsewhere nothing is done.
void KeepLineEndsAsWritten();

// A Windows program built for the window subsystem starts without standard streams. This gives
// it those of the console it was started from (a command prompt), where there is one and the
// streams are not already connected (redirected to a file or a pipe, or given by Wine), so that
// --help, --version and the error lines reach whoever started it. Elsewhere the streams are
// always there and nothing is done. Call first in main.
void AttachToParentConsole();

// A console shows the bytes it is given in its own code page (437 for many players), which
// turns the UTF-8 of a name such as "Zoë" into other characters. After this call each standard
// stream (output, error) that leads to a console writes there as the console's own characters
// (WriteConsoleW), each write as it is made; a stream to a file or a pipe keeps the bytes as
// written. What is written before the program exits reaches the console (not what is written
// just before the process is terminated). Elsewhere nothing is done. Call after
// AttachToParentConsole.
void WriteConsolesInTheirCharacters();

// False when what the program writes to standard output reaches nobody: a Windows window
// program started from the desktop or a shortcut, with no console to attach to and no stream
// given. Elsewhere true. Call after AttachToParentConsole.
bool StandardOutputReachesSomeone();
