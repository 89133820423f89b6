// StackTrace.cpp (Windows) -- the system's stack walk; addresses only (the program carries no
// symbol table the system could read).
#include "tests/support/StackTrace.h"

#include <windows.h>

#include <cstdio>

int CaptureStack(void** frames, int depth) {
    return RtlCaptureStackBackTrace(0, static_cast<DWORD>(depth), frames, nullptr);
}

std::string DescribeStack(void* const* frames, int depth) {
    std::string out;
    for (int f = 1; f < depth; ++f) {
        char line[32];
        (void)std::snprintf(line, sizeof line, "  %p\n", frames[f]); // fits: an address is 16 digits
        out += line;
    }
    return out;
}
