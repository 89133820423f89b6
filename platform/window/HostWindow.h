// HostWindow.h -- windows and controls over SDL2: controls with bounds, cursor and
// mouse handlers, and the top-level host window that owns its child controls and routes
// SDL's mouse and size events to them. The main form builds on THostWindow.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The mouse button and the shift state (modifier keys, held mouse buttons, double click) that
// the mouse and key handlers of controls and forms receive.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = uint32_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

// Window flags beyond those every host window has, for the window's users outside the platform
// layer: WindowHidden keeps the window off screen until it is shown.
using TWindowFlags = uint32_t;
constexpr TWindowFlags WindowShown = 0, WindowHidden = SDL_WINDOW_HIDDEN;

// Cursor shapes; crNone hides the pointer while it is over the control.
enum class TCursor { crDefault, crNone, crArrow, crCross, crHandPoint, crIBeam, crSizeAll };

// Handlers receive client coordinates of the control they are set on (pixels, origin top-left).
using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TShiftState shift, int x, int y)>;
// delta: 120 per notch, positive when the wheel turns away from the user. The wheel goes to
// the control under the pointer only; handled is for the handler's own bookkeeping.
using TMouseWheelEvent = std::function<void(TShiftState shift, int delta, int x, int y, bool& handled)>;

class THostWindow;

// A rectangle inside a host window that receives the mouse events falling on it.
class TControl {
  public:
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // Bounds in the parent's client coordinates. A size change calls Resized.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Contains(int x, int y) const;

    // Aligned to the client area, a control takes the parent's client size at once (when it
    // has a parent; otherwise when it gets one) and again on every resize of the parent. Like
    // any change of size, the first one calls Resized.
    void SetAlignClient(bool align);
    bool AlignClient() const { return FAlignClient; }

    TCursor Cursor = TCursor::crDefault;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnDblClick;

    // The window that owns this control; null for a host window itself.
    THostWindow* Parent() const { return FParent; }

  protected:
    TControl() = default;
    virtual void Resized() {}

  private:
    friend class THostWindow;
    THostWindow* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FAlignClient = false;
};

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
    void Adopt(std::unique_ptr<TControl> control);
    void ApplyCursor(TCursor c);
    SDL_Window* FHandle = nullptr;
    std::vector<std::unique_ptr<TControl>> FControls;
    TCursor FShownCursor = TCursor::crDefault;
    SDL_Cursor* FSdlCursor = nullptr;
    TControl* FCaptured = nullptr; // receives moves and the release while a button is held
};

// The shift state SDL reports right now (keyboard modifiers and held mouse buttons).
TShiftState CurrentShiftState();
