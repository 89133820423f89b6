// System.cpp (Windows) -- the C runtime's locale objects, the parent's console, and what is
// written to a console.
#include "platform/system/System.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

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

namespace {
// The system's handle behind a C runtime descriptor (INVALID_HANDLE_VALUE when there is none),
// which the C runtime hands out as an integer.
HANDLE HandleOf(int fd) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// A standard stream that leads to a console: its descriptor writes into a pipe, and a thread
// of its own writes what comes out of the pipe to the console as wide characters.
struct TConsoleRelay {
    FILE* Stream = nullptr;
    DWORD Which = 0;       // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE
    int Console = -1;      // a descriptor of the console, kept for the relay and the end
    HANDLE Read = nullptr; // the pipe's reading end
    HANDLE Thread = nullptr;
};
std::array<TConsoleRelay, 2> Relays;

// How many of the n bytes are whole UTF-8 characters: a character cut off at the end waits
// for the rest of its bytes.
size_t WholeCharacters(const char* bytes, size_t n) {
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80) continue;
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

// Bytes that are not UTF-8 show as the replacement character.
void WriteWide(HANDLE console, const char* bytes, size_t n) {
    if (n == 0) return;
    const int count = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(n), nullptr, 0);
    if (count <= 0) return;
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(n), wide.data(), count);
    for (size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written,
                           nullptr) ||
            written == 0)
            return;
        done += written;
    }
}

DWORD WINAPI RelayToConsole(void* relay) {
    const TConsoleRelay& r = *static_cast<const TConsoleRelay*>(relay);
    const auto console = HandleOf(r.Console);
    std::array<char, 4096> bytes{};
    size_t kept = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(r.Read, bytes.data() + kept, static_cast<DWORD>(bytes.size() - kept), &got, nullptr) ||
            got == 0)
            break;
        const size_t n = kept + got, whole = WholeCharacters(bytes.data(), n);
        WriteWide(console, bytes.data(), whole);
        kept = n - whole;
        std::memmove(bytes.data(), bytes.data() + whole, kept);
    }
    WriteWide(console, bytes.data(), kept);
    CloseHandle(r.Read);
    return 0;
}

// At exit: each stream writes to its console directly again, which closes the pipe; its relay
// writes what is left, and ends.
void EndRelays() {
    for (TConsoleRelay& r : Relays) {
        if (r.Thread == nullptr) continue;
        (void)std::fflush(r.Stream);
        const int fd = _fileno(r.Stream);
        (void)_dup2(r.Console, fd);
        SetStdHandle(r.Which, HandleOf(fd));
        // A console the player holds still (a selection in it) would hold the exit too: not
        // for long.
        WaitForSingleObject(r.Thread, 2000);
        CloseHandle(r.Thread);
        r.Thread = nullptr;
    }
}

// The stream's descriptor (a console's) now writes into a pipe that the relay reads; false,
// with the stream as it was, when that cannot be.
bool StartRelay(TConsoleRelay& r) {
    const int fd = _fileno(r.Stream);
    if (fd < 0) return false;
    const auto target = HandleOf(fd);
    DWORD mode = 0;
    if (target == INVALID_HANDLE_VALUE || !GetConsoleMode(target, &mode)) return false;
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, nullptr, 0)) return false;
    (void)std::fflush(r.Stream);
    r.Console = _dup(fd);
    const int piped = _open_osfhandle(reinterpret_cast<intptr_t>(write), _O_WRONLY | _O_TEXT);
    if (r.Console < 0 || piped < 0) {
        if (piped >= 0)
            (void)_close(piped);
        else
            CloseHandle(write);
        if (r.Console >= 0) (void)_close(r.Console);
        CloseHandle(read);
        return false;
    }
    r.Read = read;
    r.Thread = CreateThread(nullptr, 0, RelayToConsole, &r, 0, nullptr);
    if (r.Thread == nullptr || _dup2(piped, fd) != 0) {
        (void)_close(piped);
        if (r.Thread != nullptr) {
            // The relay ends at once: the pipe's only writer is closed above.
            WaitForSingleObject(r.Thread, INFINITE);
            CloseHandle(r.Thread);
            r.Thread = nullptr;
        } else {
            CloseHandle(read);
        }
        (void)_close(r.Console);
        return false;
    }
    (void)_close(piped);
    SetStdHandle(r.Which, HandleOf(fd));
    // Each write reaches the relay at once, as each reached the console: a pipe would
    // otherwise make the stream keep its text until a buffer fills.
    (void)std::setvbuf(r.Stream, nullptr, _IONBF, 0);
    return true;
}
} // namespace

void WriteConsolesInTheirCharacters() {
    Relays[0].Stream = stdout;
    Relays[0].Which = STD_OUTPUT_HANDLE;
    Relays[1].Stream = stderr;
    Relays[1].Which = STD_ERROR_HANDLE;
    bool started = false;
    for (TConsoleRelay& r : Relays)
        started = StartRelay(r) || started;
    if (started) (void)std::atexit(EndRelays);
}

bool StandardOutputReachesSomeone() {
    const int fd = _fileno(stdout);
    if (fd < 0) return false;
    const auto h = HandleOf(fd);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
