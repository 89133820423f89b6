// ErrorScreen.h -- the text of an error drawn in the game's own window, for when no message
// box could be shown (on Wayland without a dialog program): a player who started the game
// from the desktop's menu reads it there. It uses only the system's fonts, never the game's
// assets, which may be what is missing.
#pragma once

#include <string>

// The text the window shows from now on (empty: none).
void SetErrorScreenText(const std::string& text);
const std::string& ErrorScreenText();

// Draws the text, wrapped to the width, over a dark blue background into the current GL
// context's frame of width x height pixels, with every GL setting it changes put back.
// False (nothing drawn) when no text is set or the size is empty.
bool DrawErrorScreen(int width, int height);
