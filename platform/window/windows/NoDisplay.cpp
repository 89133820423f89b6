// NoDisplay.cpp (Windows) -- a desktop without a window station (a service, a locked session).
#include "platform/window/NoDisplay.h"

std::string NoDisplayReason(const std::string& sdlError) {
    std::string reason = "no desktop to show a window on";
    if (!sdlError.empty()) reason += " (" + sdlError + ")";
    return reason;
}
