// MessageBox.h -- the modal message box, and a handler that takes its place in tests.
#pragma once

#include <functional>
#include <string>

// A modal message box with the text and an OK button. The text also goes to standard error,
// once, before the box shows (a player who started the game from a terminal, and a script,
// read it there), as one line per line of the text, exactly as the box shows it. Tests (and
// headless runs) can route the box elsewhere with SetMessageBoxHandler; without a display
// there is no box.
void ShowMessage(const std::string& text);
using TMessageBoxHandler = std::function<void(const std::string& text)>;
void SetMessageBoxHandler(TMessageBoxHandler handler);
