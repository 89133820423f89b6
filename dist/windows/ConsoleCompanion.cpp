// ConsoleCompanion.cpp -- velmora.com, the console program beside velmora.exe. A command prompt
// prefers it when the player types "velmora", and waits for it as it does not for a window
// program: it runs velmora.exe with the same arguments, in the same console, and returns its
// exit status once the game has ended.
#include "OwnCommandLine.h"

#include <windows.h>

#include <string>

namespace {
bool IsConsole(HANDLE h) {
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

// A line on standard error, in the console's own characters when it is one.
void SayOnError(const std::wstring& text) {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (IsConsole(err)) {
        WriteConsoleW(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr,
                        nullptr);
    WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Ctrl-C and Ctrl-Break reach the game too, which ends on them: this program waits for it.
BOOL WINAPI WaitForTheGame(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}
} // namespace

int main() {
    std::wstring game = FolderOf(OwnFileName());
    if (game.empty()) {
        SayOnError(L"velmora: cannot tell where velmora.com is, to start velmora.exe beside it\r\n");
        return 1;
    }
    game += L"velmora.exe";
    std::wstring line = L"\"" + game + L"\"" + ArgumentsOf(GetCommandLineW());

    // A console's streams are left to the game, which attaches to this console itself (and so
    // hears its Ctrl-C); a stream sent to a file or a pipe is handed to it as it is.
    STARTUPINFOW start{};
    start.cb = sizeof start;
    const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE streams[3] = {};
    bool redirected = false;
    for (int i = 0; i < 3; ++i) {
        streams[i] = GetStdHandle(which[i]);
        if (streams[i] != nullptr && streams[i] != INVALID_HANDLE_VALUE && !IsConsole(streams[i]))
            redirected = true;
    }
    if (redirected) {
        for (HANDLE h : streams)
            if (h != nullptr && h != INVALID_HANDLE_VALUE)
                SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = streams[0];
        start.hStdOutput = streams[1];
        start.hStdError = streams[2];
    }
    SetConsoleCtrlHandler(WaitForTheGame, TRUE);
    PROCESS_INFORMATION run{};
    if (!CreateProcessW(game.c_str(), line.data(), nullptr, nullptr, redirected ? TRUE : FALSE, 0, nullptr,
                        nullptr, &start, &run)) {
        SayOnError(L"velmora: cannot start " + game + L" (error " + std::to_wstring(GetLastError()) +
                   L")\r\n");
        return 1;
    }
    CloseHandle(run.hThread);
    WaitForSingleObject(run.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(run.hProcess, &status);
    CloseHandle(run.hProcess);
    return static_cast<int>(status);
}
