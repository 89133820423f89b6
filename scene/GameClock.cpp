// GameClock.cpp -- the game's clock over the engine's, standing still while paused.
#include "scene/GameClock.h"

#include "engine/gl/qxGL.h"

#include <cmath>

uint32_t TGameClock::Now() const {
    // Unsigned: the difference stays right when SystemTick wraps.
    return FPaused ? FStoppedAt : SystemTick() - FBehind;
}

uint32_t TGameClock::Tick() const {
    return Now() % 2147483647u;
}

float TGameClock::Cycle(int32_t period, float step) const {
    const double q = double(period) / double(step);
    if (!(q >= 0.5) || q > 9.2e18) return 0;
    const auto n = int64_t(std::nearbyint(q));
    if (n < 1) return 0;
    return float(double(int64_t(Now()) % n) * step);
}

void TGameClock::Pause() {
    if (FPaused) return;
    FStoppedAt = Now();
    FPaused = true;
}

void TGameClock::Resume() {
    if (!FPaused) return;
    FBehind = SystemTick() - FStoppedAt;
    FPaused = false;
}
