// CountingNew.h -- allocation counts for the tests and benchmarks that promise a step takes
// nothing from the heap. A program that links tests/support/CountingNew.cpp has its global
// operator new and delete replaced by ones that count, per thread.
#pragma once

struct TNewCount {
    long Calls = 0; // operator new and new[] calls
    long Bytes = 0; // bytes they asked for
};

// Switches counting on or off for the calling thread; other threads are never counted.
void CountNew(bool on);
// What the calling thread allocated while its counting was on, since the program started.
TNewCount NewCount();
