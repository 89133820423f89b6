// CountingNew.h -- allocation counts for the tests and benchmarks that promise a step takes
// nothing from the heap. A program that links tests/support/CountingNew.cpp has its global
// operator new and delete replaced by ones that count, per thread.
#pragma once

#include <string>

struct TNewCount {
    long Calls = 0; // operator new and new[] calls
    long Bytes = 0; // bytes they asked for
};

// Switches counting on or off for the calling thread; other threads are never counted.
// Switching it on also forgets the stacks kept of earlier counted calls.
void CountNew(bool on);
// What the calling thread allocated while its counting was on, since the program started.
TNewCount NewCount();
// The call stacks of the first few calls counted on this thread since counting was last
// switched on, one frame a line, for saying what allocated when nothing should have. Functions
// of the program itself show by name when it is linked with its symbols exported (-rdynamic).
std::string CountedStacks();
