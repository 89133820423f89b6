// Screen.h -- the size of the primary screen, and a size that tests and benchmarks set.
#pragma once

// Size of the primary screen in pixels (1024 x 768 when no display reports one).
int ScreenHeight();
int ScreenWidth();
// The least screen span of which the game's window, four fifths of the screen's height
// (app/MainForm.cpp), takes windowSpan pixels: a system whose display is the window's own room
// (the page's canvas) reports it so.
int ScreenSpanShowing(int windowSpan);
// Makes ScreenWidth/ScreenHeight answer these values (0, 0: ask the display again), so tests
// and benchmarks can lay out the window of a given screen without one.
void SetScreenSizeForTesting(int width, int height);
