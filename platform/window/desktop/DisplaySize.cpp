// DisplaySize.cpp (desktop) -- the primary display's size from SDL's desktop display mode.
#include "platform/window/DisplaySize.h"

#include <SDL.h>

bool ReadDisplaySize(int& width, int& height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode mode{};
    const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (known) {
        width = mode.w;
        height = mode.h;
    }
    return known;
}
