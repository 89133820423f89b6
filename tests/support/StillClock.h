// StillClock.h -- the engine's millisecond clock held at one value, so that a galaxy seeded from
// it, and everything drawn from the clock, is the same in every run.
#pragma once

#include "engine/gl/qxGL.h"

#include <cstdint>

// While it lives, SystemTick answers At; the clock it replaced runs again after. One at a time.
class TStillClock {
  public:
    explicit TStillClock(uint32_t at) : Running(SystemTick) {
        At = at;
        SystemTick = [] { return At; };
    }
    ~TStillClock() { SystemTick = Running; }
    // The clock moves on by ms, and stands still again there.
    void Advance(uint32_t ms) { At += ms; }
    TStillClock(const TStillClock&) = delete;
    TStillClock& operator=(const TStillClock&) = delete;

  private:
    static inline uint32_t At = 0;
    uint32_t (*Running)();
};
