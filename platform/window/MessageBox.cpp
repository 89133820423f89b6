// MessageBox.cpp -- the message box: standard error, the test handler, the system's modal box or,
// when none can be shown, the main window.
#include "platform/window/MessageBox.h"

#include "platform/window/ModalBox.h"
#include "platform/window/WindowMessage.h"

#include <cstdio>

namespace {
TMessageBoxHandler& MessageBoxHandler() {
    static TMessageBoxHandler handler;
    return handler;
}
} // namespace

void SetMessageBoxHandler(TMessageBoxHandler handler) {
    MessageBoxHandler() = std::move(handler);
}

void ShowMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (MessageBoxHandler()) {
        MessageBoxHandler()(text);
        return;
    }
    // No box (no dialog program on Wayland, or a driver without boxes): the window shows it.
    if (!ShowModalBox(text)) ShowMessageInWindow(text);
}
