// HostWindow.cpp -- the host window: SDL window creation, control ownership, event routing.
#include "platform/window/HostWindow.h"

#include "platform/window/ServerLoss.h"

#include <algorithm>
#include <stdexcept>

// Opens an SDL window, owns the controls laid over it and passes each SDL event to the control it
// concerns. HandleEvent sorts events by kind; mouse events go to the control that captured the
// mouse or else to the topmost one under the pointer, with coordinates made relative to it. Size
// changes go through SetBounds, whether they come from an event or from SetClientSize, and
// client-aligned controls are then stretched to the new area. The GL attributes must be set before
// the window is created, and the controls must go before the window does.
THostWindow::THostWindow(const std::string& caption, int clientWidth, int clientHeight,
                         uint32_t extraSdlFlags) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    // Clears what an earlier window or context may have set, so the format depends only on the
    // lines below.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    FHandle = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                               clientHeight, SDL_WINDOW_OPENGL | extraSdlFlags);
    if (!FHandle) {
        // The text is copied before video is shut down, which could change SDL's error. The
        // destructor does not run after a throw, so the start of video is undone here.
        std::string msg = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(msg);
    }
    SayWhenTheDisplayGoes();
    int w = clientWidth, h = clientHeight;
    // The system may grant another size than the one asked for, so the bounds take the real one.
    SDL_GetWindowSize(FHandle, &w, &h);
    SetBounds(0, 0, w, h);
}

THostWindow::~THostWindow() {
    FControls.clear(); // contexts go before their window
    if (FSdlCursor) SDL_FreeCursor(FSdlCursor);
    SDL_DestroyWindow(FHandle);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t THostWindow::WindowID() const {
    return SDL_GetWindowID(FHandle);
}

void THostWindow::SetCaption(const std::string& caption) {
    SDL_SetWindowTitle(FHandle, caption.c_str());
}

std::string THostWindow::Caption() const {
    return SDL_GetWindowTitle(FHandle);
}

void THostWindow::SetIcon(int width, int height, const uint8_t* rgba) {
    // The surface borrows the caller's pixels, hence the cast, and freeing it leaves them alone. A
    // row is width * 4 bytes, 128 for an icon 32 wide. If no surface can be made, the icon stays
    // as it was.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(FHandle, surface);
    SDL_FreeSurface(surface);
}

// Reads the size back and sets the bounds at once, so callers see the granted size without waiting
// for SDL's size event.
void THostWindow::SetClientSize(int width, int height) {
    SDL_SetWindowSize(FHandle, width, height);
    SDL_GetWindowSize(FHandle, &width, &height);
    SetBounds(Left(), Top(), width, height);
}

void THostWindow::SetPosition(int x, int y) {
    SDL_SetWindowPosition(FHandle, x, y);
}

void THostWindow::CenterOnScreen() {
    SDL_SetWindowPosition(FHandle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void THostWindow::Show() {
    SDL_ShowWindow(FHandle);
}
void THostWindow::Hide() {
    SDL_HideWindow(FHandle);
}

// The parent is set before the control is sized, so a resize handler can already rely on it. The
// newest control goes last in the list, which makes it the topmost for ControlAt.
void THostWindow::Adopt(std::unique_ptr<TControl> control) {
    control->FParent = this;
    TControl* c = control.get();
    FControls.push_back(std::move(control));
    if (c->FAlignClient) c->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void THostWindow::FreeControl(TControl* control) {
    // Capture is dropped first, or the next mouse event would go to a freed control.
    if (FCaptured == control) FCaptured = nullptr;
    auto it = std::find_if(FControls.begin(), FControls.end(),
                           [&](const std::unique_ptr<TControl>& p) { return p.get() == control; });
    if (it != FControls.end()) FControls.erase(it);
}

void THostWindow::Resized() {
    for (auto& c : FControls)
        if (c->FAlignClient) c->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

// Searches from the last control added to the first, so later ones cover earlier ones. It never
// returns null: a point outside every child gives the window itself.
TControl* THostWindow::ControlAt(int x, int y) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if ((*it)->Contains(x, y)) return it->get();
    return this;
}

// Does nothing while the cursor stays the same, as mouse motion calls this for every event.
void THostWindow::ApplyCursor(TCursor c) {
    if (c == FShownCursor) return;
    FShownCursor = c;
    SDL_ShowCursor(c == TCursor::crNone ? SDL_DISABLE : SDL_ENABLE);
    // Cursors without a case below, crNone among them, use the arrow; for crNone it is hidden.
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (c) {
    case TCursor::crCross:
        id = SDL_SYSTEM_CURSOR_CROSSHAIR;
        break;
    case TCursor::crHandPoint:
        id = SDL_SYSTEM_CURSOR_HAND;
        break;
    case TCursor::crIBeam:
        id = SDL_SYSTEM_CURSOR_IBEAM;
        break;
    case TCursor::crSizeAll:
        id = SDL_SYSTEM_CURSOR_SIZEALL;
        break;
    default:
        break;
    }
    SDL_Cursor* next = SDL_CreateSystemCursor(id);
    if (next) {
        // The new cursor is put in use before the old one is freed, and when SDL cannot make one
        // the old one stays.
        SDL_SetCursor(next);
        if (FSdlCursor) SDL_FreeCursor(FSdlCursor);
        FSdlCursor = next;
    }
}

// Asks SDL for the state at the time of the call, which may differ from the state when a queued
// event was made.
TShiftState CurrentShiftState() {
    TShiftState s = 0;
    SDL_Keymod m = SDL_GetModState();
    if (m & KMOD_SHIFT) s |= ssShift;
    if (m & KMOD_CTRL) s |= ssCtrl;
    if (m & KMOD_ALT) s |= ssAlt;
    uint32_t b = SDL_GetMouseState(nullptr, nullptr);
    if (b & SDL_BUTTON(SDL_BUTTON_LEFT)) s |= ssLeft;
    if (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) s |= ssRight;
    if (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) s |= ssMiddle;
    return s;
}

namespace {

// Returns false for extra buttons, such as the side buttons of a mouse, and leaves out unset;
// callers must check the result first.
bool ToButton(uint8_t sdl, TMouseButton& out) {
    switch (sdl) {
    case SDL_BUTTON_LEFT:
        out = TMouseButton::mbLeft;
        return true;
    case SDL_BUTTON_RIGHT:
        out = TMouseButton::mbRight;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = TMouseButton::mbMiddle;
        return true;
    default:
        return false;
    }
}

TShiftState ButtonBit(TMouseButton b) {
    return b == TMouseButton::mbLeft ? ssLeft : b == TMouseButton::mbRight ? ssRight : ssMiddle;
}

} // namespace

bool THostWindow::HandleEvent(const SDL_Event& e) {
    // The event's own button state wins over SDL's global one: tests push events directly.
    TShiftState keys = CurrentShiftState() & (ssShift | ssCtrl | ssAlt);
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return HandleWindowEvent(e.window);
    case SDL_MOUSEMOTION:
        return HandleMouseMotion(e.motion, keys);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return HandleMouseButton(e.button, keys);
    case SDL_MOUSEWHEEL:
        return HandleMouseWheel(e.wheel, keys);
    default:
        return false;
    }
}

// Events of other windows are refused with false. Those of this window return true even when
// nothing here reacts to them.
bool THostWindow::HandleWindowEvent(const SDL_WindowEvent& e) {
    if (e.windowID != WindowID()) return false;
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        FMinimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        FMinimised = false;
        break;
    default:
        break;
    }
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED) {
        int w = 0, h = 0;
        SDL_GetWindowSize(FHandle, &w, &h);
        // Done before OnPaint, so the controls have their new size when the picture is drawn.
        SetBounds(Left(), Top(), w, h);
    }
    // SDL can report one resize as both SIZE_CHANGED and RESIZED; painting only on the first
    // avoids drawing twice.
    if ((e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED) && OnPaint) OnPaint();
    return true;
}

bool THostWindow::HandleMouseMotion(const SDL_MouseMotionEvent& e, TShiftState keys) {
    if (e.windowID != WindowID()) return false;
    TShiftState s = keys;
    if (e.state & SDL_BUTTON_LMASK) s |= ssLeft;
    if (e.state & SDL_BUTTON_RMASK) s |= ssRight;
    if (e.state & SDL_BUTTON_MMASK) s |= ssMiddle;
    // During a drag the control that took the press keeps getting the moves, even with the pointer
    // outside it. Its coordinates can then be negative: with Left() at 100, a pointer at 80 gives
    // -20.
    TControl* c = FCaptured ? FCaptured : ControlAt(e.x, e.y);
    ApplyCursor(c->Cursor);
    if (c->OnMouseMove) c->OnMouseMove(s, e.x - c->Left(), e.y - c->Top());
    return true;
}

bool THostWindow::HandleMouseButton(const SDL_MouseButtonEvent& e, TShiftState keys) {
    if (e.windowID != WindowID()) return false;
    TMouseButton b;
    // Unknown buttons are taken as handled, but reach no handler and leave the capture alone.
    if (!ToButton(e.button, b)) return true;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    TControl* c = FCaptured ? FCaptured : ControlAt(e.x, e.y);
    int x = e.x - c->Left(), y = e.y - c->Top();
    if (down) {
        // Set before OnMouseDown, so if that handler lets the window free another control, the
        // capture still names this one.
        FCaptured = c;
        // The pressed button is part of its own shift state. Only a click count of exactly 2 is a
        // double click, so a third quick click is an ordinary press.
        TShiftState s = keys | ButtonBit(b) | (e.clicks == 2 ? ssDouble : 0);
        if (c->OnMouseDown) c->OnMouseDown(b, s, x, y);
        if (e.clicks == 2 && c->OnDblClick) c->OnDblClick();
    } else {
        // Released before OnMouseUp, whose shift state carries the modifiers only.
        FCaptured = nullptr;
        if (c->OnMouseUp) c->OnMouseUp(b, keys, x, y);
    }
    return true;
}

// The position comes from SDL's mouse state, and the control under the pointer gets the event even
// while another has the capture.
bool THostWindow::HandleMouseWheel(const SDL_MouseWheelEvent& e, TShiftState keys) {
    if (e.windowID != WindowID()) return false;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    TControl* c = ControlAt(mx, my);
    // Each wheel step counts 120: two steps toward the user give y = -2 and a delta of -240,
    // turned to 240 when SDL marks the direction as flipped.
    int delta = e.y * 120;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
    bool handled = false;
    if (c->OnMouseWheel) c->OnMouseWheel(keys, delta, mx - c->Left(), my - c->Top(), handled);
    return true;
}
