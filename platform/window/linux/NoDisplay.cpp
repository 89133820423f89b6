// NoDisplay.cpp (Linux) -- a missing display named by its variables, DISPLAY and WAYLAND_DISPLAY.
#include "platform/window/NoDisplay.h"

#include <cstdlib>

namespace {
// An unset variable and one set to nothing both come back empty, since a std::string must not be
// built from the null getenv gives.
std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
} // namespace

std::string NoDisplayReason(const std::string& sdlError) {
    const std::string x11 = EnvText("DISPLAY"), wayland = EnvText("WAYLAND_DISPLAY");
    std::string reason = "no display (";
    if (x11.empty() && wayland.empty())
        reason += "DISPLAY and WAYLAND_DISPLAY are unset";
    else if (wayland.empty())
        reason += "cannot reach DISPLAY=" + x11;
    else if (x11.empty())
        reason += "cannot reach WAYLAND_DISPLAY=" + wayland;
    else
        reason += "cannot reach DISPLAY=" + x11 + " nor WAYLAND_DISPLAY=" + wayland;
    // Goes inside the bracket still open: DISPLAY=:0 alone with the error "x" gives "no display
    // (cannot reach DISPLAY=:0; x)".
    if (!sdlError.empty()) reason += "; " + sdlError;
    return reason + ")";
}
