// NoDisplay.cpp (web) -- the page's canvas is the display.
#include "platform/window/NoDisplay.h"

std::string NoDisplayReason(const std::string& sdlError) {
    std::string reason = "the page has no canvas the game can draw on";
    if (!sdlError.empty()) reason += " (" + sdlError + ")";
    return reason;
}
