// GameClock.cpp -- the game's clock over the engine's, standing still while paused.
#include "scene/GameClock.h"

#include "engine/gl/qxGL.h"

uint32_t TGameClock::Now() const {
    // Unsigned: the difference stays right when SystemTick wraps.
    return FPaused ? FStoppedAt : SystemTick() - FBehind;
}

uint32_t TGameClock::Tick() const {
    return Now() % 2147483647u;
}

float TGameClock::Cycle(int32_t period, float step) const {
    return CycleAt(Now(), period, step);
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
