// PageFaults.h -- the main thread's minor page faults, for per-frame counts.
#pragma once

#include <sys/resource.h>

inline long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}
