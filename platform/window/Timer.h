// Timer.h -- the periodic timer whose ticks arrive through the application's message loop.
#pragma once

#include "platform/window/Control.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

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
    bool Enabled() const { return FTimerId != 0 || FLoopDriven; }

    // Called by the message loop for the timer's user event.
    void Fire();

  private:
    friend int FireDueTimers(uint64_t now, int most);

    static uint32_t Callback(uint32_t interval, void* param);
    SDL_TimerID FTimerId = 0;
    std::atomic<bool> FPending{false};
    // Where the message loop fires the ticks itself (TimersPostTicks false): on, and when the
    // next tick falls due on SDL_GetTicks64's clock.
    bool FLoopDriven = false;
    uint64_t FDue = 0;
};

// The SDL user event type that carries timer ticks (data1 = the TTimer).
uint32_t TimerEventType();

// Fires the timer a tick event names (data1), unless that timer was destroyed after posting it:
// such a tick is dropped.
void FireTimerTick(const SDL_Event& e);

// Where the message loop fires the ticks itself: every enabled timer's ticks that have fallen
// due by now (milliseconds, SDL_GetTicks64), at most most of them each; a timer further behind
// drops the rest and counts its interval again from now. Returns the number of ticks fired.
int FireDueTimers(uint64_t now, int most);
