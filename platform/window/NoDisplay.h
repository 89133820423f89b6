// NoDisplay.h -- between VideoProbe.cpp and the system's words for a missing display.
#pragma once

#include <string>

// Why no window can be seen, for "Velmora cannot open its window: <reason>.": what the system
// lacks (on Linux the display variables and what they name), then SDL's error when it gave one.
std::string NoDisplayReason(const std::string& sdlError);
