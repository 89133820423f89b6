// VideoScope.cpp -- one more start of SDL's video subsystem, and its stop.
#include "platform/window/VideoScope.h"

#include <SDL.h>

TVideoScope::TVideoScope() : FStarted(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

TVideoScope::~TVideoScope() {
    if (FStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
