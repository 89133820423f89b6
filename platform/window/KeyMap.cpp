// KeyMap.cpp -- the key table: the flight keys by their place, then ranges of SDL keys that
// map onto ranges of virtual keys, then single keys.
#include "platform/window/KeyMap.h"

namespace {

struct TKeyRange {
    SDL_Keycode First, Last; // both inside
    uint16_t FirstCode;      // the code of First; the next keys count on from it
};

constexpr TKeyRange KeyRanges[] = {
    {SDLK_a, SDLK_z, 'A'},
    {SDLK_0, SDLK_9, '0'},
    {SDLK_F1, SDLK_F12, 112},
    {SDLK_KP_1, SDLK_KP_9, 97},
};

struct TKeyCode {
    SDL_Keycode Key;
    uint16_t Code;
};

constexpr TKeyCode KeyCodes[] = {
    // Editing keys, the modifiers (both keys of a pair give one code) and movement keys.
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},
    {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},
    {SDLK_HOME, 36},
    {SDLK_LEFT, 37},
    {SDLK_UP, 38},
    {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},
    // The keypad keys outside its digit range.
    {SDLK_KP_0, 96},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
    // Punctuation of a US keyboard.
    {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

// The flight keys: the place on the keyboard and the letter of a US keyboard there.
struct TPlacedKey {
    SDL_Scancode Place;
    SDL_Keycode Letter;
};

constexpr TPlacedKey PlacedKeys[] = {
    {SDL_SCANCODE_W, SDLK_w},
    {SDL_SCANCODE_A, SDLK_a},
    {SDL_SCANCODE_S, SDLK_s},
    {SDL_SCANCODE_D, SDLK_d},
};

} // namespace

uint16_t VirtualKeyFromSDL(const SDL_Keysym& key) {
    for (const TPlacedKey& k : PlacedKeys)
        if (key.scancode == k.Place) return VirtualKeyFromSDL(k.Letter);
    for (const TPlacedKey& k : PlacedKeys)
        if (key.sym == k.Letter) return 0;
    return VirtualKeyFromSDL(key.sym);
}

uint16_t VirtualKeyFromSDL(SDL_Keycode key) {
    for (const TKeyRange& r : KeyRanges)
        if (key >= r.First && key <= r.Last) return static_cast<uint16_t>(r.FirstCode + (key - r.First));
    for (const TKeyCode& k : KeyCodes)
        if (k.Key == key) return k.Code;
    return 0;
}
