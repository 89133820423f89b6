// Screen.h -- the size of the primary screen, and a size that tests and benchmarks set.
#pragma once

// Size of the primary screen in pixels (1024 x 768 when no display reports one).
int ScreenHeight();
int ScreenWidth();
// Makes ScreenWidth/ScreenHeight answer these values (0, 0: ask the display again), so tests
// and benchmarks can lay out the window of a given screen without one.
void SetScreenSizeForTesting(int width, int height);
