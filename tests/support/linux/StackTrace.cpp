// StackTrace.cpp (Linux) -- glibc's backtrace, the names from the dynamic symbol table.
#include "tests/support/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>

namespace {
// "binary(mangled+0x1f) [0x...]" with the name demangled where it can be.
std::string Readable(const char* line) {
    std::string text = line;
    const size_t open = text.find('('), plus = text.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    int status = 0;
    char* name =
        abi::__cxa_demangle(text.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status);
    if (status != 0 || !name) return text;
    text = text.substr(0, open + 1) + name + text.substr(plus);
    std::free(name);
    return text;
}
} // namespace

int CaptureStack(void** frames, int depth) {
    return backtrace(frames, depth);
}

std::string DescribeStack(void* const* frames, int depth) {
    std::string out;
    if (char** lines = backtrace_symbols(frames, depth)) {
        for (int f = 1; f < depth; ++f)
            out += "  " + Readable(lines[f]) + "\n";
        std::free(lines);
    }
    return out;
}
