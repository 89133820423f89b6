// FullScreenSupport.cpp (Windows) -- the desktop always takes SDL's fullscreen windows.
#include "platform/window/FullScreenSupport.h"

bool DesktopFullScreenWorks(SDL_Window*) {
    return true;
}
