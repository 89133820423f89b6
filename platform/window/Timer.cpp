// Timer.cpp -- the timer: SDL's timer thread posts a tick, the message loop fires it.
#include "platform/window/Timer.h"

#include "platform/window/MessageLoop.h"

#include <algorithm>
#include <vector>

namespace {
// Timers that are alive; a tick posted by a timer destroyed before it was handled is dropped.
std::vector<TTimer*>& LiveTimers() {
    static std::vector<TTimer*> timers;
    return timers;
}

bool IsLive(TTimer* t) {
    auto& v = LiveTimers();
    return std::find(v.begin(), v.end(), t) != v.end();
}
} // namespace

uint32_t TimerEventType() {
    static uint32_t type = SDL_RegisterEvents(1);
    return type;
}

void FireTimerTick(const SDL_Event& e) {
    auto* timer = static_cast<TTimer*>(e.user.data1);
    if (IsLive(timer)) timer->Fire();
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
        if (!IsLive(this)) LiveTimers().push_back(this);
        if (TimersPostTicks()) {
            FTimerId = SDL_AddTimer(Interval > 0 ? Interval : 1, &TTimer::Callback, this);
        } else {
            FLoopDriven = true;
            FDue = SDL_GetTicks64() + (Interval > 0 ? Interval : 1);
        }
    } else {
        if (FTimerId != 0) SDL_RemoveTimer(FTimerId);
        FTimerId = 0;
        FLoopDriven = false;
        // A tick already posted is dropped by Fire (the timer is off), so nothing runs late.
    }
}

uint32_t TTimer::Callback(uint32_t interval, void* param) {
    auto* timer = static_cast<TTimer*>(param);
    bool expected = false;
    if (timer->FPending.compare_exchange_strong(expected, true)) {
        SDL_Event e{};
        e.type = TimerEventType();
        e.user.data1 = timer;
        if (SDL_PushEvent(&e) != 1) timer->FPending = false;
    }
    return interval;
}

void TTimer::Fire() {
    FPending = false;
    if (Enabled() && OnTimer) OnTimer();
}

int FireDueTimers(uint64_t now, int most) {
    // A copy: a tick may enable, disable or destroy timers.
    const std::vector<TTimer*> timers = LiveTimers();
    int all = 0;
    for (TTimer* t : timers) {
        int fired = 0;
        while (IsLive(t) && t->FLoopDriven && now >= t->FDue && fired < most) {
            t->FDue += t->Interval > 0 ? t->Interval : 1;
            ++fired;
            t->Fire();
        }
        all += fired;
        if (IsLive(t) && t->FLoopDriven && now >= t->FDue)
            t->FDue = now + (t->Interval > 0 ? t->Interval : 1);
    }
    return all;
}
