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
    bool Enabled() const { return FTimerId != 0; }

    // Called by the message loop for the timer's user event.
    void Fire();

  private:
    static uint32_t Callback(uint32_t interval, void* param);
    SDL_TimerID FTimerId = 0;
    std::atomic<bool> FPending{false};
};

// The SDL user event type that carries timer ticks (data1 = the TTimer).
uint32_t TimerEventType();

// Fires the timer a tick event names (data1), unless that timer was destroyed after posting it:
// such a tick is dropped.
void FireTimerTick(const SDL_Event& e);
