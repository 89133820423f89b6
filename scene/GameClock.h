// GameClock.h -- the clock the frame's animations read: the engine's millisecond clock
// (SystemTick), standing still while the game is paused.
#pragma once

#include <cstdint>

// Never paused, it reads as SystemTick itself, and Tick and Cycle give what the engine's GetTick
// and GetCycle give; a pause holds it at the moment the pause began, and after it the clock runs
// on from there, behind SystemTick by the time spent paused.
class TGameClock {
  public:
    // Milliseconds.
    uint32_t Now() const;
    // Now() as the engine's GetTick gives SystemTick: below 2^31 - 1.
    uint32_t Tick() const;
    // The engine's CycleAt on this clock.
    float Cycle(int32_t period, float step) const;

    bool Paused() const { return FPaused; }
    void Pause();
    void Resume();

  private:
    bool FPaused = false;
    uint32_t FStoppedAt = 0; // Now() when the pause began
    uint32_t FBehind = 0;    // SystemTick - Now() while running: every pause so far
};
