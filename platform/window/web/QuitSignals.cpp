// QuitSignals.cpp (web) -- a page has no signals: the player ends the game by closing its tab.
#include "platform/window/QuitSignals.h"

#include <SDL.h>

void InstallQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}
