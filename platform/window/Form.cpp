// Form.cpp -- the form's create/close/destroy events, its key events and fullscreen.
#include "platform/window/Form.h"

#include "platform/window/FullScreenSupport.h"
#include "platform/window/KeyMap.h"

namespace {
// Each KMOD mask covers the left and the right key, so either sets the flag: Shift with Ctrl gives
// 1 | 4 = 5.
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
    // Set before the handler runs, so a Create called from inside OnCreate returns at once.
    FCreated = true;
    if (OnCreate) OnCreate();
}

void TForm::Close() {
    if (FClosed) return;
    TCloseAction action = TCloseAction::caFree;
    if (OnClose) OnClose(action);
    // The form stays open and a later Close asks OnClose again; caHide and caFree both go on to
    // close it.
    if (action == TCloseAction::caNone) return;
    // Set before Hide and OnDestroy, so a Close called from either does not run the events twice.
    FClosed = true;
    Hide();
    if (OnDestroy) OnDestroy();
}

bool TForm::FullScreen() const {
    // SDL's desktop flag contains the plain fullscreen bit, so the whole mask is compared; a
    // nonzero test would also accept a real mode change.
    return FCovering ||
           (SDL_GetWindowFlags(Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void TForm::SetFullScreen(bool on) {
    if (on == FullScreen()) return;
    SDL_Window* window = Handle();
    if (on) {
        // Taken before the switch, since afterwards SDL reports the place and size of the
        // fullscreen window.
        SDL_GetWindowPosition(window, &FWindowedX, &FWindowedY);
        FWindowedWidth = ClientWidth();
        FWindowedHeight = ClientHeight();
        SDL_Rect screen;
        if (DesktopFullScreenWorks(window)) {
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        } else if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) == 0) {
            // No window manager: nothing frames or moves the window, it covers the screen.
            FCovering = true;
            SDL_SetWindowPosition(window, screen.x, screen.y);
            SDL_SetWindowSize(window, screen.w, screen.h);
        } else {
            return;
        }
    } else {
        // A covering window was never fullscreen to SDL, so only its size and place need
        // restoring.
        if (!FCovering && SDL_SetWindowFullscreen(window, 0) != 0) return;
        FCovering = false;
        // SDL puts the window back by itself where a window manager helps; not everywhere.
        SDL_SetWindowSize(window, FWindowedWidth, FWindowedHeight);
        SDL_SetWindowPosition(window, FWindowedX, FWindowedY);
        FPlacing = true;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SetBounds(Left(), Top(), w, h);
}

void TForm::Resized() {
    THostWindow::Resized();
    if (OnResize) OnResize();
}

bool TForm::HandleEvent(const SDL_Event& e) {
    const uint32_t id = WindowID();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.windowID != id && e.key.windowID != 0) return false;
        uint16_t key = VirtualKeyFromSDL(e.key.keysym);
        // A key without a virtual code counts as handled but reaches no handler.
        if (key == 0) return true;
        // The handler gets a reference to the local key, so a change it makes to the code ends
        // here.
        const TKeyEvent& handler = e.type == SDL_KEYDOWN ? OnKeyDown : OnKeyUp;
        if (handler) handler(key, KeyShift(e.key.keysym.mod));
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) {
            Close();
            return true;
        }
        if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_MOVED && FPlacing) {
            // Cleared before the window is placed again, so the move event this causes is not
            // answered with another. With 100,100 saved, a first move to 104,128 asks for 100,100
            // once more; the event still goes on to the host window.
            FPlacing = false;
            if (e.window.data1 != FWindowedX || e.window.data2 != FWindowedY)
                SDL_SetWindowPosition(Handle(), FWindowedX, FWindowedY);
        }
        break;
    default:
        break;
    }
    return THostWindow::HandleEvent(e);
}
