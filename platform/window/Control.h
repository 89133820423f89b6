// Control.h -- a control: a rectangle inside a host window with bounds, cursor and mouse
// handlers, and the mouse button, shift state and event types its handlers receive.
#pragma once

#include <cstdint>
#include <functional>

// The mouse button and the shift state (modifier keys, held mouse buttons, double click) that
// the mouse and key handlers of controls and forms receive.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = uint32_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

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
