// Form.cpp -- the form's create/close/destroy events and its key events.
#include "platform/window/Form.h"

#include "platform/window/KeyMap.h"

namespace {
TShiftState KeyShift(uint16_t mod) {
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_ALT) s |= ssAlt;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    return s;
}
} // namespace

TForm::TForm(const std::string& caption, int clientWidth, int clientHeight, uint32_t extraSdlFlags)
    : THostWindow(caption, clientWidth, clientHeight, extraSdlFlags) {}

TForm::~TForm() {
    Close();
}

void TForm::Create() {
    if (FCreated) return;
    FCreated = true;
    if (OnCreate) OnCreate();
}

void TForm::Close() {
    if (FClosed) return;
    TCloseAction action = TCloseAction::caFree;
    if (OnClose) OnClose(action);
    if (action == TCloseAction::caNone) return;
    FClosed = true;
    Hide();
    if (OnDestroy) OnDestroy();
}

bool TForm::HandleEvent(const SDL_Event& e) {
    const uint32_t id = WindowID();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.windowID != id && e.key.windowID != 0) return false;
        uint16_t key = VirtualKeyFromSDL(e.key.keysym.sym);
        if (key == 0) return true;
        const TKeyEvent& handler = e.type == SDL_KEYDOWN ? OnKeyDown : OnKeyUp;
        if (handler) handler(key, KeyShift(e.key.keysym.mod));
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) {
            Close();
            return true;
        }
        break;
    default:
        break;
    }
    return THostWindow::HandleEvent(e);
}
