// KeyMap.h -- SDL key codes to the Windows-style virtual key codes the game's key handlers
// receive (A-Z = 65-90, 0-9 = 48-57).
#pragma once

#include <SDL.h>

#include <cstdint>

// The virtual key code of an SDL key, 0 for keys without one.
uint16_t VirtualKeyFromSDL(SDL_Keycode key);
// The virtual key code of a key on the player's keyboard. The flight keys go by their place:
// the keys where W, A, S and D are on a US keyboard give 87, 65, 83 and 68 whatever letters
// the layout puts on them, and a key carrying one of those letters elsewhere gives 0, so each
// flight code comes from one key. Every other key goes by its keycode (M is the letter M).
uint16_t VirtualKeyFromSDL(const SDL_Keysym& key);
