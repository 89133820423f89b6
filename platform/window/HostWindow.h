// HostWindow.h -- the top-level host window over SDL2 that owns its child controls and routes
// SDL's mouse and size events to them. The main form builds on THostWindow.
#pragma once

#include "platform/window/Control.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Window flags beyond those every host window has, for the window's users outside the platform
// layer: WindowHidden keeps the window off screen until it is shown.
using TWindowFlags = uint32_t;
constexpr TWindowFlags WindowShown = 0, WindowHidden = SDL_WINDOW_HIDDEN;

// A top-level SDL window created with GL support (the GL pixel format is chosen here, before
// the window exists: RGBA 8-8-8 with no alpha bits, double-buffered, 16-bit depth, no
// stencil, no accumulation buffer, no multisampling). Owns its child controls. Mouse events
// over a child go to the child's handlers (coordinates relative to the child); elsewhere to
// the window's own. The constructor throws std::runtime_error when SDL cannot make the window.
class THostWindow : public TControl {
  public:
    THostWindow(const std::string& caption, int clientWidth, int clientHeight,
                uint32_t extraSdlFlags = SDL_WINDOW_HIDDEN);
    ~THostWindow() override;

    SDL_Window* Handle() const { return FHandle; }
    uint32_t WindowID() const;

    // The form's own handlers: the engine copies them onto the GL control when the window is
    // a form (IsForm), so the game keeps receiving mouse input over the GL area.
    virtual bool IsForm() const { return false; }

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // The window's icon from width x height RGBA pixels (rows top to bottom); SDL copies them.
    void SetIcon(int width, int height, const uint8_t* rgba);
    // Client area in pixels; the setters resize the SDL window.
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height);
    // Window position on the screen.
    void SetPosition(int x, int y);
    void CenterOnScreen();
    void Show();
    void Hide();
    // True from an event that the window was minimised or hidden (by the player, the window
    // manager or Hide) until one that it was restored, shown or exposed: nothing of it can be
    // seen then. A window made hidden counts as seen until such an event.
    bool Minimised() const { return FMinimised; }

    // Takes ownership of control, makes this its parent and returns it.
    template <typename T> T* InsertControl(std::unique_ptr<T> control) {
        T* raw = control.get();
        Adopt(std::move(control));
        return raw;
    }
    // Frees a control this window owns (nothing when it is not one of them).
    void FreeControl(TControl* control);
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return FControls; }

    // The window's picture must be drawn again: it was exposed, or its size changed (after
    // the controls took the new size). Nothing keeps the old picture.
    TNotifyEvent OnPaint;

    // Routes one SDL event meant for this window (mouse, wheel, size change) to the window or
    // its controls. Returns true when the event belonged to this window and was handled.
    virtual bool HandleEvent(const SDL_Event& e);

    // The cursor and handlers that receive a point in client coordinates: the topmost child
    // containing it, else the window.
    TControl* ControlAt(int x, int y);

  protected:
    void Resized() override;

  private:
    // The steps of HandleEvent, one per kind of event; keys is the modifier part of the shift
    // state when the event arrived.
    bool HandleWindowEvent(const SDL_WindowEvent& e);
    bool HandleMouseMotion(const SDL_MouseMotionEvent& e, TShiftState keys);
    bool HandleMouseButton(const SDL_MouseButtonEvent& e, TShiftState keys);
    bool HandleMouseWheel(const SDL_MouseWheelEvent& e, TShiftState keys);
    void Adopt(std::unique_ptr<TControl> control);
    void ApplyCursor(TCursor c);
    SDL_Window* FHandle = nullptr;
    std::vector<std::unique_ptr<TControl>> FControls;
    TCursor FShownCursor = TCursor::crDefault;
    SDL_Cursor* FSdlCursor = nullptr;
    TControl* FCaptured = nullptr; // receives moves and the release while a button is held
    bool FMinimised = false;
};

// The shift state SDL reports right now (keyboard modifiers and held mouse buttons).
TShiftState CurrentShiftState();
