// GLControl.h -- the GL control: a GL context on its host window's SDL surface,
// with make-current, buffer swap, resize notification and bounds.
#pragma once

#include "platform/window/HostWindow.h"

#include <string>

// The kind of GL context a control asks SDL for. Compatibility is what every host window's
// attributes give with nothing more said (the system's GL 1.x and later); Core33 is a GL 3.3
// core-profile context, ES30 a GL ES 3.0 one (SDL's profile and version attributes, set for
// that one context only).
enum class TGLContextKind { Compatibility, Core33, ES30 };

// "a compatibility context", "a GL 3.3 core context", "a GL ES 3.0 context".
const char* GLContextKindName(TGLContextKind kind);

// The GL surface of a host window. SDL has no child windows, so the control draws on the whole
// window; its bounds are the rectangle the engine treats as its view (normally the client
// area, AlignClient). Mouse events over the bounds go to the control's handlers.
// The context keeps the host window's pixel format (see THostWindow); the swap interval is
// left as SDL sets it.
class TGLControl : public TControl {
  public:
    // Creates a context of that kind on owner's window (it becomes current). Throws
    // std::runtime_error when SDL cannot, its text naming the kind and giving SDL's reason (also
    // LastError()). The caller hands the control to owner.InsertControl. The control has no
    // size until it is aligned (SetAlignClient) or given bounds, so that sizing it fires
    // OnResize once, with its first width and height.
    explicit TGLControl(THostWindow& owner, TGLContextKind kind = TGLContextKind::Compatibility);
    ~TGLControl() override;

    SDL_GLContext Context() const { return FContext; }
    TGLContextKind Kind() const { return FKind; }
    SDL_Window* Window() const { return FWindow; }

    // Makes the context current on the calling thread; false on failure, with the reason in
    // LastError().
    bool MakeCurrent();
    // SDL's text of its last failure; after a constructor that threw, the reason it gave.
    static std::string LastError();
    void SwapBuffers();

    // Called after every size change of the bounds.
    TNotifyEvent OnResize;
    // Called by the destructor (the window's going) with the context made current, just
    // before SDL deletes it: the last moment its GL objects can be freed.
    TNotifyEvent OnContextEnd;

  protected:
    void Resized() override;

  private:
    SDL_Window* FWindow = nullptr;
    SDL_GLContext FContext = nullptr;
    TGLContextKind FKind;
};

// The address of a GL entry point as the current context's driver gives it; null when no GL
// context is current (no GL window exists) or the driver does not know the name.
void* GLProcAddress(const char* name);
