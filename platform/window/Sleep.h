// Sleep.h -- a pause of the calling thread.
#pragma once

#include <cstdint>

// Returns after at least the given time; nothing else runs on this thread meanwhile (no
// message is handled).
void SleepMilliseconds(uint32_t milliseconds);
