// ModalBox.cpp (Windows) -- the box, shown by this process itself.
#include "platform/window/ModalBox.h"

#include "platform/window/QuitSignals.h"
#include "platform/window/WindowMessage.h"

bool ShowModalBox(const std::string& text) {
    // Nobody looks at a quit request while the box is up: Ctrl-C ends the program at once,
    // and the box, a window of this process, with it.
    TQuitDeferral atOnce(false);
    if (QuitRequested()) return true;
    return ShowSystemMessageBox(text);
}
