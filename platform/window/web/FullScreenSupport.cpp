// FullScreenSupport.cpp (web) -- the browser's fullscreen takes effect as asked.
#include "platform/window/FullScreenSupport.h"

bool DesktopFullScreenWorks(SDL_Window*) {
    return true;
}
