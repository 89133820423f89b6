// System.cpp (Windows) -- the C runtime's locale objects, and the parent's console.
#include "platform/system/System.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <locale.h>

double StrToDoubleC(const char* text, char** end) {
    static _locale_t cLocale = _create_locale(LC_NUMERIC, "C");
    return _strtod_l(text, end, cLocale);
}

void KeepHeapForFrames() {}

void KeepLineEndsAsWritten() {
    (void)std::fflush(stdout);
    (void)_setmode(_fileno(stdout), _O_BINARY);
}

namespace {
// True when the stream's handle leads somewhere (a file, a pipe, a console).
bool Connected(DWORD which) {
    HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
} // namespace

void AttachToParentConsole() {
    const bool out = Connected(STD_OUTPUT_HANDLE), err = Connected(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return; // started from the desktop: no console
    // Reopen only the streams that led nowhere; a redirected one stays where it goes.
    if (!out) (void)std::freopen("CONOUT$", "w", stdout);
    if (!err) (void)std::freopen("CONOUT$", "w", stderr);
}
