// Forms.h -- the application layer over the host window: the application object with its one
// message loop, the form with its create/close/destroy and key events, the periodic timer
// delivered through that loop, the modal message box and the screen size.
#pragma once

#include "platform/window/HostWindow.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Key codes reach the game as Windows-style virtual key codes (A-Z = 65-90, 0-9 = 48-57).
using TKeyEvent = std::function<void(uint16_t& key, TShiftState shift)>;

enum class TCloseAction { caNone, caHide, caFree };
using TCloseEvent = std::function<void(TCloseAction& action)>;

// The virtual key code of an SDL key, 0 for keys without one.
uint16_t VirtualKeyFromSDL(SDL_Keycode key);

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

    // Runs OnCreate once.
    void Create();
    // Runs OnClose then OnDestroy (once) and hides the window; Closed() is true afterwards
    // unless OnClose answered caNone.
    void Close();
    bool Closed() const { return FClosed; }

    bool HandleEvent(const SDL_Event& e) override;

  private:
    bool FCreated = false;
    bool FClosed = false;
};

// A periodic timer. Its events arrive through the application's message loop: the SDL timer
// thread only posts one user event, and never a second one while the first is pending, so a
// slow handler delays the next tick instead of piling them up, and a handler never overlaps
// another handler.
class TTimer {
  public:
    TTimer() = default;
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    uint32_t Interval = 15; // milliseconds
    TNotifyEvent OnTimer;

    void SetEnabled(bool enabled);
    bool Enabled() const { return FTimerId != 0; }

    // Called by the message loop for the timer's user event.
    void Fire();

  private:
    static uint32_t Callback(uint32_t interval, void* param);
    SDL_TimerID FTimerId = 0;
    std::atomic<bool> FPending{false};
};

// The application: title, one main form, the message loop.
class TApplication {
  public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Title;

    // Starts SDL's event and timer subsystems.
    void Initialize();
    // The form becomes the main form; the loop ends when it has closed.
    void SetMainForm(TForm* form) { FMainForm = form; }
    TForm* MainForm() const { return FMainForm; }
    // Runs the message loop until the main form has closed or Terminate was called.
    void Run();
    // Handles every pending message, then returns.
    void ProcessMessages();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

  private:
    void Dispatch(const SDL_Event& e);
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FInitialized = false;
};

// The program's one application object.
TApplication& Application();

// The SDL user event type that carries timer ticks (data1 = the TTimer).
uint32_t TimerEventType();

// A modal message box with the text and an OK button. The text also goes to standard error,
// once, before the box shows (a player who started the game from a terminal, and a script,
// read it there), as one line per line of the text, exactly as the box shows it. Tests (and
// headless runs) can route the box elsewhere with SetMessageBoxHandler; without a display
// there is no box.
void ShowMessage(const std::string& text);
using TMessageBoxHandler = std::function<void(const std::string& text)>;
void SetMessageBoxHandler(TMessageBoxHandler handler);

// Starts SDL's video subsystem for the rest of the program, so that the windows and the
// screen size all use the driver found here (a display that drops a connection later cannot
// send the game to an invisible fallback). Returns why no window of the program could be
// seen, or empty when it can; the subsystem is stopped again then. Empty as well, with nothing
// started, when SDL_VIDEODRIVER names the driver to use (tests and benchmarks ask for
// "offscreen" on purpose). Otherwise SDL would fall back to a driver that shows nothing
// ("offscreen"), and the text says what is missing: "no display (DISPLAY and WAYLAND_DISPLAY
// are unset)". What the drivers print while SDL tries them is dropped when there is no
// display and passed on when there is one.
std::string StartVideo();

// Size of the primary screen in pixels (1024 x 768 when no display reports one).
int ScreenHeight();
int ScreenWidth();
// Makes ScreenWidth/ScreenHeight answer these values (0, 0: ask the display again), so tests
// and benchmarks can lay out the window of a given screen without one.
void SetScreenSizeForTesting(int width, int height);
