// Screen.cpp -- the primary screen's size from SDL's desktop display mode.
#include "platform/window/Screen.h"

#include <SDL.h>

namespace {
int ScreenOverrideWidth = 0, ScreenOverrideHeight = 0;

int DesktopDimension(bool height) {
    if (ScreenOverrideWidth > 0 && ScreenOverrideHeight > 0)
        return height ? ScreenOverrideHeight : ScreenOverrideWidth;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return height ? 768 : 1024;
    SDL_DisplayMode mode{};
    int result = height ? 768 : 1024;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        result = height ? mode.h : mode.w;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}
} // namespace

int ScreenHeight() {
    return DesktopDimension(true);
}
int ScreenWidth() {
    return DesktopDimension(false);
}

void SetScreenSizeForTesting(int width, int height) {
    ScreenOverrideWidth = width;
    ScreenOverrideHeight = height;
}
