// Form.h -- the top-level form: a host window with create/close/destroy and key events.
#pragma once

#include "platform/window/HostWindow.h"

#include <cstdint>
#include <functional>
#include <string>

// Key codes reach the game as Windows-style virtual key codes (A-Z = 65-90, 0-9 = 48-57; the
// flight keys by their place on the keyboard, see KeyMap.h). A held key's repeats arrive as
// further key-downs, as the system sends them; a handler that acts once a press tells a repeat
// by the key being down already.
using TKeyEvent = std::function<void(uint16_t& key, TShiftState shift)>;

enum class TCloseAction { caNone, caHide, caFree };
using TCloseEvent = std::function<void(TCloseAction& action)>;

// A top-level form: a host window with a fixed single border, key preview and the form
// events. OnCreate runs from Create(); closing (the window's close button or Close()) runs
// OnClose and then OnDestroy once, and hides the window.
class TForm : public THostWindow {
  public:
    TForm(const std::string& caption, int clientWidth, int clientHeight,
          uint32_t extraSdlFlags = SDL_WINDOW_HIDDEN);
    ~TForm() override;

    bool IsForm() const override { return true; }

    // The form sees every key before its controls (there is nothing else that takes focus
    // here, so it only documents what the game relies on).
    bool KeyPreview = true;

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    // After every change of the client size (the controls have taken the new size).
    TNotifyEvent OnResize;

    // Runs OnCreate once.
    void Create();
    // Runs OnClose then OnDestroy (once) and hides the window; Closed() is true afterwards
    // unless OnClose answered caNone.
    void Close();
    bool Closed() const { return FClosed; }

    // Desktop fullscreen (the whole screen at its own resolution, no mode change) or the
    // window. Leaving fullscreen puts the window back at the client size and the place it had.
    // The client size follows at once as far as SDL knows it, and again with the window's size
    // events.
    void SetFullScreen(bool on);
    bool FullScreen() const;

    bool HandleEvent(const SDL_Event& e) override;

  protected:
    void Resized() override;

  private:
    bool FCreated = false;
    bool FClosed = false;
    // The window covers the screen by its own place and size (no window manager to ask).
    bool FCovering = false;
    // The window's place and client size before it went fullscreen.
    int FWindowedX = 0, FWindowedY = 0, FWindowedWidth = 0, FWindowedHeight = 0;
    // Back from fullscreen, until the window's first move: a window manager that places the
    // window before it has given the size of its frame again puts the frame, not the client
    // area, at the old place, and the first move says so; the place is asked for once more.
    bool FPlacing = false;
};
