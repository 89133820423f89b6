// The form's key events from SDL's: the code each key reaches the handlers with, and a held
// key's repeats passed on as further downs (the handlers tell them by the key table).
#include "platform/window/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
SDL_Event KeyEvent(const TForm& form, uint32_t type, SDL_Scancode place, SDL_Keycode key,
                   bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = form.WindowID();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = place;
    e.key.keysym.sym = key;
    return e;
}
} // namespace

TEST(FormKeys, KeysReachTheHandlersByPlaceOrLetterWithTheirRepeats) {
    TForm form("keys", 64, 48);
    std::vector<std::string> seen;
    form.OnKeyDown = [&](uint16_t& key, TShiftState) { seen.push_back("down " + std::to_string(key)); };
    form.OnKeyUp = [&](uint16_t& key, TShiftState) { seen.push_back("up " + std::to_string(key)); };
    // A French keyboard: Z where a US W is, M where a US semicolon is, then a held M.
    form.HandleEvent(KeyEvent(form, SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z));
    form.HandleEvent(KeyEvent(form, SDL_KEYUP, SDL_SCANCODE_W, SDLK_z));
    form.HandleEvent(KeyEvent(form, SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON, SDLK_m));
    form.HandleEvent(KeyEvent(form, SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON, SDLK_m, true));
    form.HandleEvent(KeyEvent(form, SDL_KEYUP, SDL_SCANCODE_SEMICOLON, SDLK_m));
    // Its W (where a US Z is) carries no code.
    form.HandleEvent(KeyEvent(form, SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_w));
    EXPECT_EQ(seen, (std::vector<std::string>{"down 87", "up 87", "down 77", "down 77", "up 77"}));
}
