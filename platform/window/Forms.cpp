// Forms.cpp -- form events, the timer through the message loop, the application, message box.
#include "platform/window/Forms.h"

#include "platform/window/WindowMessage.h"

#include "platform/StderrCatch.h"
#include "platform/window/QuitSignals.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Turns SDL's events into form, key and timer callbacks and runs the message loop that feeds them.
// Run waits for one event at a time and Dispatch sorts it: a timer's tick goes to its timer, a
// quit closes the main form, and the rest goes to the form, which takes keys and its close event
// and leaves other events to THostWindow. SDL's timer callback only posts an event, so OnTimer
// runs from the loop, and a shared list of live timers lets Dispatch drop stale ticks. The message
// box, the desktop size and the display probe are separate helpers.
uint16_t VirtualKeyFromSDL(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(112 + (key - SDLK_F1));
    // SDL numbers keypad 1 to 9 in a row with 0 after the 9, so 0 has its own case below. Keypad 5
    // gives 97 + 4 = 101.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint16_t>(97 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 17;
    case SDLK_LALT:
    case SDLK_RALT:
        return 18;
    case SDLK_PAUSE:
        return 19;
    case SDLK_CAPSLOCK:
        return 20;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_SPACE:
        return 32;
    case SDLK_PAGEUP:
        return 33;
    case SDLK_PAGEDOWN:
        return 34;
    case SDLK_END:
        return 35;
    case SDLK_HOME:
        return 36;
    case SDLK_LEFT:
        return 37;
    case SDLK_UP:
        return 38;
    case SDLK_RIGHT:
        return 39;
    case SDLK_DOWN:
        return 40;
    case SDLK_INSERT:
        return 45;
    case SDLK_DELETE:
        return 46;
    case SDLK_KP_0:
        return 96;
    case SDLK_KP_MULTIPLY:
        return 106;
    case SDLK_KP_PLUS:
        return 107;
    case SDLK_KP_MINUS:
        return 109;
    case SDLK_KP_PERIOD:
        return 110;
    case SDLK_KP_DIVIDE:
        return 111;
    case SDLK_SEMICOLON:
        return 186;
    case SDLK_EQUALS:
        return 187;
    case SDLK_COMMA:
        return 188;
    case SDLK_MINUS:
        return 189;
    case SDLK_PERIOD:
        return 190;
    case SDLK_SLASH:
        return 191;
    case SDLK_BACKQUOTE:
        return 192;
    case SDLK_LEFTBRACKET:
        return 219;
    case SDLK_BACKSLASH:
        return 220;
    case SDLK_RIGHTBRACKET:
        return 221;
    case SDLK_QUOTE:
        return 222;
    default:
        // 0 means no code for this key; TForm::HandleEvent then calls no handler.
        return 0;
    }
}

namespace {
// Timers that are alive; a tick posted by a timer destroyed before it was handled is dropped.
std::vector<TTimer*>& LiveTimers() {
    static std::vector<TTimer*> timers;
    return timers;
}

// Compares addresses and never follows t, so it may be asked about a timer already destroyed.
bool IsLive(TTimer* t) {
    auto& v = LiveTimers();
    return std::find(v.begin(), v.end(), t) != v.end();
}

// Works from the modifiers stored in the key event, not the keyboard's present state, and so sets
// no mouse button bits.
TShiftState KeyShift(uint16_t mod) {
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_ALT) s |= ssAlt;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    return s;
}

TMessageBoxHandler& MessageBoxHandler() {
    static TMessageBoxHandler handler;
    return handler;
}
} // namespace

TForm::TForm(const std::string& caption, int clientWidth, int clientHeight, uint32_t extraSdlFlags)
    : THostWindow(caption, clientWidth, clientHeight, extraSdlFlags) {}

TForm::~TForm() {
    Close();
}

void TForm::Create() {
    if (FCreated) return;
    // Set before the handler runs, so a Create called from within OnCreate does nothing.
    FCreated = true;
    if (OnCreate) OnCreate();
}

// OnClose may refuse by setting caNone: the form then stays open and a later Close asks again.
// Otherwise the form is hidden, not freed, and OnDestroy runs once.
void TForm::Close() {
    if (FClosed) return;
    TCloseAction action = TCloseAction::caFree;
    if (OnClose) OnClose(action);
    if (action == TCloseAction::caNone) return;
    // Set before Hide and OnDestroy, so a Close made from OnDestroy returns at once.
    FClosed = true;
    Hide();
    if (OnDestroy) OnDestroy();
}

bool TForm::HandleEvent(const SDL_Event& e) {
    const uint32_t id = WindowID();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Window 0 is accepted as well: SDL gives it to a key event when no window has the
        // keyboard focus.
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

// The type is registered on the first call and kept, so the callback that posts ticks and Dispatch
// that recognises them agree on one number.
uint32_t TimerEventType() {
    static uint32_t type = SDL_RegisterEvents(1);
    return type;
}

TTimer::~TTimer() {
    SetEnabled(false);
    auto& v = LiveTimers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (enabled) {
        SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
        TimerEventType();
        FPending = false;
        // The destructor, not switching off, takes a timer off the list, so one switched on again
        // is already there and must not be added twice.
        if (!IsLive(this)) LiveTimers().push_back(this);
        FTimerId = SDL_AddTimer(Interval > 0 ? Interval : 1, &TTimer::Callback, this);
    } else {
        SDL_RemoveTimer(FTimerId);
        FTimerId = 0;
        // A tick already posted is dropped by Fire (the timer is off), so nothing runs late.
    }
}

// Runs on SDL's timer thread, so it touches only the atomic FPending and SDL's event queue, never
// OnTimer or the list of live timers.
uint32_t TTimer::Callback(uint32_t interval, void* param) {
    auto* timer = static_cast<TTimer*>(param);
    bool expected = false;
    // Only the tick that turns FPending from false to true is posted. If the loop is busy for five
    // intervals, one event waits in the queue instead of five.
    if (timer->FPending.compare_exchange_strong(expected, true)) {
        SDL_Event e{};
        e.type = TimerEventType();
        e.user.data1 = timer;
        // Anything but 1 means the event was not queued; without this reset no Fire would come to
        // clear FPending and the timer would stay silent.
        if (SDL_PushEvent(&e) != 1) timer->FPending = false;
    }
    // Returning the interval makes SDL call again after the same time; 0 would end the timer.
    return interval;
}

void TTimer::Fire() {
    // Cleared before OnTimer, so a tick that falls due during a long handler can still be posted.
    FPending = false;
    if (Enabled() && OnTimer) OnTimer();
}

TApplication::TApplication() = default;

TApplication::~TApplication() {
    if (FInitialized) SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

void TApplication::Initialize() {
    if (FInitialized) return;
    SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    TimerEventType();
    FInitialized = true;
}

void TApplication::Dispatch(const SDL_Event& e) {
    if (e.type == TimerEventType()) {
        auto* timer = static_cast<TTimer*>(e.user.data1);
        // The list is checked before the pointer is used, since the timer may have gone while its
        // event was queued.
        if (IsLive(timer)) timer->Fire();
        return;
    }
    if (e.type == SDL_QUIT) {
        if (FMainForm) FMainForm->Close();
        return;
    }
    if (FMainForm) FMainForm->HandleEvent(e);
}

// Empties the queue without waiting and looks at neither FTerminated nor a quit request; those are
// left to Run.
void TApplication::ProcessMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Dispatch(e);
}

void TApplication::Run() {
    // A signal is looked at within one wait (or after the handler that is running).
    TQuitDeferral deferral(true);
    // All three conditions are tested again after each event, so a handler that closes the form
    // ends the loop before the next event is taken.
    while (!FTerminated && FMainForm && !FMainForm->Closed()) {
        if (QuitRequested()) {
            // The loop ends here even if OnClose answers caNone.
            FMainForm->Close();
            return;
        }
        SDL_Event e;
        // Waits at most 100 ms, so an idle loop still gets back to the quit check about ten times
        // a second.
        if (SDL_WaitEventTimeout(&e, 100)) Dispatch(e);
    }
}

TApplication& Application() {
    static TApplication app;
    return app;
}

void SetMessageBoxHandler(TMessageBoxHandler handler) {
    MessageBoxHandler() = std::move(handler);
}

namespace {
// The process showing a modal box, 0 when none is shown. SDL shows the box from a child
// process on X11 (and runs a dialog program on Wayland); a child forked meanwhile is made to
// die with this process, so that nothing stays on screen when the game is killed.
volatile pid_t BoxOwner = 0;

void BoxChildDiesWithItsParent() {
    if (BoxOwner == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != BoxOwner) _exit(1); // the parent went before the line above
}

// False when no box could be shown.
bool ShowBox(const std::string& text) {
    // The static makes the hook register once, however many boxes are shown. It runs in every
    // later forked child, where a BoxOwner of 0 makes it do nothing.
    [[maybe_unused]] static const int hooked = pthread_atfork(nullptr, nullptr, BoxChildDiesWithItsParent);
    // Nobody looks at a quit request while the box is up: a signal ends the program at once,
    // and the box with it.
    TQuitDeferral atOnce(false);
    // True although no box was shown: false would make ShowMessage put the text in a window while
    // the program is asked to quit.
    if (QuitRequested()) return true;
    BoxOwner = getpid();
    const bool shown = ShowSystemMessageBox(text);
    BoxOwner = 0;
    return shown;
}
} // namespace

// The text goes to stderr first, whichever way it is shown afterwards. An installed handler
// replaces both the box and the window.
void ShowMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (MessageBoxHandler()) {
        MessageBoxHandler()(text);
        return;
    }
    // No box (no dialog program on Wayland, or a driver without boxes): the window shows it.
    if (!ShowBox(text)) ShowMessageInWindow(text);
}

namespace {
int ScreenOverrideWidth = 0, ScreenOverrideHeight = 0;

int DesktopDimension(bool height) {
    // Both overrides must be positive to count: 800 by 0 leaves the real desktop size in use.
    if (ScreenOverrideWidth > 0 && ScreenOverrideHeight > 0)
        return height ? ScreenOverrideHeight : ScreenOverrideWidth;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return height ? 768 : 1024;
    SDL_DisplayMode mode{};
    int result = height ? 768 : 1024;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        result = height ? mode.h : mode.w;
    // SDL counts its subsystem starts, so this undoes only the one above and leaves video running
    // for a window that is open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}
} // namespace

int ScreenHeight() {
    return DesktopDimension(true);
}
int ScreenWidth() {
    return DesktopDimension(false);
}

void SetScreenSizeForTesting(int width, int height) {
    ScreenOverrideWidth = width;
    ScreenOverrideHeight = height;
}

namespace {
// An unset variable and an empty one both give "", so callers treat them alike.
std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
} // namespace

// Returns "" when the program can go on, else the reason there is no display. A driver chosen
// through SDL_VIDEODRIVER is taken without a probe. After a probe that finds a display, video
// stays started.
std::string StartVideo() {
    if (!EnvText("SDL_VIDEODRIVER").empty()) return {};
    std::string driver, error;
    const std::string probed = WithStderrCaught([&] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        if (const char* name = SDL_GetCurrentVideoDriver()) driver = name;
    });
    // SDL can start with a driver that shows nothing on a screen; that counts as no display too.
    if (error.empty() && driver != "offscreen" && driver != "dummy") {
        // A display was found: what the drivers said on the way is theirs to say.
        std::fputs(probed.c_str(), stderr);
        return {};
    }
    // Only a start that succeeded has to be undone.
    if (error.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const std::string x11 = EnvText("DISPLAY"), wayland = EnvText("WAYLAND_DISPLAY");
    std::string reason = "no display (";
    if (x11.empty() && wayland.empty())
        reason += "DISPLAY and WAYLAND_DISPLAY are unset";
    else if (wayland.empty())
        reason += "cannot reach DISPLAY=" + x11;
    else if (x11.empty())
        reason += "cannot reach WAYLAND_DISPLAY=" + wayland;
    else
        reason += "cannot reach DISPLAY=" + x11 + " nor WAYLAND_DISPLAY=" + wayland;
    // With DISPLAY=:0, no Wayland and SDL's error "E", the result is "no display (cannot reach
    // DISPLAY=:0; E)".
    if (!error.empty()) reason += "; " + error;
    return reason + ")";
}
