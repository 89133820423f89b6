// MessageLoop.h -- between Application.cpp and the system's way of running the message loop:
// a loop of the program's own that waits for SDL's events, or the browser's frames.
#pragma once

#include <cstdint>

class TApplication;

// Runs app's message loop until it ends (TApplication::Running). On Linux and Windows it
// returns then; in a web page it hands the loop to the browser, which calls it once before
// each frame it shows (and not at all while the page is hidden), and does not return.
void RunMessageLoop(TApplication& app);

// True where SDL's timer thread posts the timers' ticks into the message loop; false where the
// loop itself fires the ticks that have fallen due (FireDueTimers) before each frame.
bool TimersPostTicks();
