// StackTrace.h -- the return addresses of the calling thread's stack, and their names, for the
// counting allocator's report (CountingNew.cpp). One implementation per system.
#pragma once

#include <string>

// Fills frames with up to depth return addresses, the caller's first; returns how many.
int CaptureStack(void** frames, int depth);

// One line per frame after the first: the function's name where the system tells it
// (demangled), else its address.
std::string DescribeStack(void* const* frames, int depth);
