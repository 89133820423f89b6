// HeapTuning.cpp -- the heap settings of the game's process (glibc's mallopt).
#include "app/HeapTuning.h"

#include <malloc.h>

void KeepHeapForFrames() {
    constexpr int MiB = 1 << 20;
    mallopt(M_TRIM_THRESHOLD, 64 * MiB);
}
