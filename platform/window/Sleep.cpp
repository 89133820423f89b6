// Sleep.cpp -- the pause through SDL's delay.
#include "platform/window/Sleep.h"

#include <SDL.h>

void SleepMilliseconds(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}
