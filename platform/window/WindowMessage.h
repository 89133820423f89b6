// WindowMessage.h -- the system's message box, and what shows a message when no box can be
// shown: the main window itself, through a handler its owner sets.
#pragma once

#include <functional>
#include <string>

// The system's modal box with text and an OK button. False when no box could be shown: the
// video driver shows none (offscreen, dummy), or SDL failed (on Wayland it runs a dialog
// program, which may be missing).
bool ShowSystemMessageBox(const std::string& text);

// Tests replace the system's box (answering true for a box shown, false for a failure); an
// empty function puts the system's box back.
void SetSystemMessageBoxForTesting(std::function<bool(const std::string& text)> box);

// Whoever owns the main window shows a message there when no box could be shown (the text is
// on standard error already). ShowMessageInWindow returns false when no handler is set.
using TWindowMessageHandler = std::function<void(const std::string& text)>;
void SetWindowMessageHandler(TWindowMessageHandler handler);
bool ShowMessageInWindow(const std::string& text);
