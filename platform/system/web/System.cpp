// System.cpp (web) -- emscripten's C library, whose numbers are always read in the "C" locale.
#include "platform/system/System.h"

#include <cstdlib>

// Its C library has no other numeric locale: strtod is strtod in the "C" locale.
double StrToDoubleC(const char* text, char** end) {
    return std::strtod(text, end);
}

// A WebAssembly memory only grows; nothing of it goes back to the system to be kept.
void KeepHeapForFrames() {}

void KeepLineEndsAsWritten() {}

void AttachToParentConsole() {}

// The page's console shows what is written as it is.
void WriteConsolesInTheirCharacters() {}

bool StandardOutputReachesSomeone() {
    return true;
}
