// DisplaySize.h -- between Screen.cpp and the system's answer on the size of the display the
// game lays its window out on.
#pragma once

// Sets width and height to the display's size in pixels; false, leaving them, when the system
// reports none. The game's window is four fifths of that height at 4:3 (ScreenSpanShowing).
bool ReadDisplaySize(int& width, int& height);
