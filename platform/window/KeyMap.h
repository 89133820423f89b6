// KeyMap.h -- SDL key codes to the Windows-style virtual key codes the game's key handlers
// receive (A-Z = 65-90, 0-9 = 48-57).
#pragma once

#include <SDL.h>

#include <cstdint>

// The virtual key code of an SDL key, 0 for keys without one.
uint16_t VirtualKeyFromSDL(SDL_Keycode key);
