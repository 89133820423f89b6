// VideoProbe.cpp -- the probe for a display: SDL's video drivers tried with their output caught.
#include "platform/window/VideoProbe.h"

#include "platform/StderrCatch.h"
#include "platform/window/NoDisplay.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {
std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
} // namespace

std::string StartVideo() {
    if (!EnvText("SDL_VIDEODRIVER").empty()) return {};
    std::string driver, error;
    const std::string probed = WithStderrCaught([&] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        if (const char* name = SDL_GetCurrentVideoDriver()) driver = name;
    });
    if (error.empty() && driver != "offscreen" && driver != "dummy") {
        // A display was found: what the drivers said on the way is theirs to say.
        std::fputs(probed.c_str(), stderr);
        return {};
    }
    if (error.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return NoDisplayReason(error);
}
