// ModalBox.h -- between MessageBox.cpp and the system's way of showing a modal box.
#pragma once

#include <string>

// Shows the system's modal box with the text (ShowSystemMessageBox) while no quit request waits
// for the message loop: a quit request ends the program at once, and the box with it. True once
// the box was shown and closed, or a quit request came first; false when no box could be shown.
bool ShowModalBox(const std::string& text);
