// The platform's key mapping: SDL key codes to the virtual key codes the game's key table uses
// (A-Z 65-90, the game's W A S D 87 65 83 68, those four by their place), 0 for a key without one.
#include "platform/window/KeyMap.h"

#include <gtest/gtest.h>

TEST(KeyMap, SDLKeysGiveTheirVirtualKeyCodes) {
    const struct {
        SDL_Keycode Key;
        uint16_t Code;
    } cases[] = {
        // Letters and digits, each range at both ends and the game's flight keys.
        {SDLK_a, 65},
        {SDLK_z, 90},
        {SDLK_w, 87},
        {SDLK_s, 83},
        {SDLK_d, 68},
        {SDLK_m, 77},
        {SDLK_0, 48},
        {SDLK_9, 57},
        // Function keys and the keypad's ranges.
        {SDLK_F1, 112},
        {SDLK_F12, 123},
        {SDLK_KP_0, 96},
        {SDLK_KP_1, 97},
        {SDLK_KP_9, 105},
        {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},
        {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110},
        {SDLK_KP_DIVIDE, 111},
        // Both keys of a pair give one code.
        {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},
        {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},
        {SDLK_RALT, 18},
        // Editing and movement keys.
        {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},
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
        // Keys without a code, and the codes next to the ranges.
        {SDLK_UNKNOWN, 0},
        {SDLK_F13, 0},
        {SDLK_MENU, 0},
        {SDLK_KP_EQUALS, 0},
        {SDLK_LGUI, 0},
        {SDLK_COLON, 0},
        {SDLK_z + 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromSDL(c.Key), c.Code) << SDL_GetKeyName(c.Key) << " (" << c.Key << ")";
}

// The flight keys by their place, whatever the layout puts there; the rest by their letter.
TEST(KeyMap, FlightKeysGoByTheirPlaceOtherKeysByTheirLetter) {
    const struct {
        const char* Layout;
        SDL_Scancode Place;
        SDL_Keycode Key;
        uint16_t Code;
    } cases[] = {
        {"US", SDL_SCANCODE_W, SDLK_w, 87},
        {"US", SDL_SCANCODE_D, SDLK_d, 68},
        {"US", SDL_SCANCODE_M, SDLK_m, 77},
        // AZERTY: Z, Q, S, D fly; its A and W elsewhere do not; its M is beside L.
        {"French", SDL_SCANCODE_W, SDLK_z, 87},
        {"French", SDL_SCANCODE_A, SDLK_q, 65},
        {"French", SDL_SCANCODE_S, SDLK_s, 83},
        {"French", SDL_SCANCODE_Q, SDLK_a, 0},
        {"French", SDL_SCANCODE_Z, SDLK_w, 0},
        {"French", SDL_SCANCODE_SEMICOLON, SDLK_m, 77},
        {"French", SDL_SCANCODE_M, SDLK_COMMA, 188},
        // Dvorak: comma, A, O, E at the flight places; its S and D elsewhere do not fly.
        {"Dvorak", SDL_SCANCODE_W, SDLK_COMMA, 87},
        {"Dvorak", SDL_SCANCODE_D, SDLK_e, 68},
        {"Dvorak", SDL_SCANCODE_SEMICOLON, SDLK_s, 0},
        {"Dvorak", SDL_SCANCODE_H, SDLK_d, 0},
        // A letter SDL does not know (a Cyrillic one) at a flight place still flies.
        {"Russian", SDL_SCANCODE_W, 0x446, 87},
        {"any", SDL_SCANCODE_F11, SDLK_F11, 122},
    };
    for (const auto& c : cases) {
        SDL_Keysym key{};
        key.scancode = c.Place;
        key.sym = c.Key;
        EXPECT_EQ(VirtualKeyFromSDL(key), c.Code)
            << c.Layout << ": " << SDL_GetScancodeName(c.Place) << " carrying " << SDL_GetKeyName(c.Key);
    }
}
