// System.cpp (Linux) -- glibc's locale objects and heap settings.
#include "platform/system/System.h"

#include <malloc.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>

double StrToDoubleC(const char* text, char** end) {
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtod_l(text, end, cLocale);
}

void KeepHeapForFrames() {
    constexpr int MiB = 1 << 20;
    mallopt(M_TRIM_THRESHOLD, 64 * MiB);
    // Fixing the trim threshold also fixes the size from which a block is mapped on its own at
    // 128 KB; the GL driver's per-frame buffers of a crowded sector are larger and would be
    // mapped and unmapped, page by page, every frame. Keep blocks up to glibc's largest in the heap.
    mallopt(M_MMAP_THRESHOLD, 32 * MiB);
}

void KeepLineEndsAsWritten() {}

void AttachToParentConsole() {}

void WriteConsolesInTheirCharacters() {}

bool StandardOutputReachesSomeone() {
    return true;
}
