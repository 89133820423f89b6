// TestSystem.cpp (Windows) -- _putenv_s, CreateProcessW and a pipe for the output.
#include "tests/support/TestSystem.h"

#include <process.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {
// Provides the test programs' environment, scratch folders and child processes through Win32 and
// the C runtime. Names and arguments arrive as UTF-8; RunProgram widens them with Wide, quotes
// each with Quoted and joins them, since CreateProcessW takes one command line rather than a list.
// Failure shows in what is returned: an empty folder name or a Status of -1.
std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: one backslash and a quote become three
        // backslashes and the quote, while the one in a\b stays single.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows, so trailing backslashes are doubled too; otherwise the last would
    // escape it.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}
} // namespace

void SetEnv(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

void SetEnvDefault(const std::string& name, const std::string& value) {
    if (std::getenv(name.c_str()) == nullptr) SetEnv(name, value);
}

void UnsetEnv(const std::string& name) {
    _putenv_s(name.c_str(), ""); // an empty value removes the variable
}

void UseTestDrivers(const std::string& buildDir) {
    SetEnvDefault("SDL_AUDIODRIVER", "dummy");
    SetEnvDefault("FONTCONFIG_FILE", buildDir + "/assets/fonts/fonts.conf");
}

int ProcessId() {
    return _getpid();
}

std::string MakeScratchFolder(const std::string& prefix) {
    // With its drive (under Wine, Z: for the Linux root), as the paths the game makes absolute.
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::absolute(VELMORA_TEST_SCRATCH, ec);
    if (ec) return {};
    std::filesystem::create_directories(root, ec);
    if (ec) return {};
    std::random_device seed;
    std::mt19937 pick(seed());
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        // sizeof counts the terminating null, hence the - 1: 36 characters to pick from.
        for (int i = 0; i < 6; ++i)
            name += letters[pick() % (sizeof letters - 1)];
        const std::filesystem::path folder = root / std::u8string(name.begin(), name.end());
        // False when the folder already exists, so a name taken by another program leads to a new
        // attempt, up to 100.
        if (std::filesystem::create_directory(folder, ec)) {
            const std::u8string path = folder.u8string();
            return std::string(path.begin(), path.end());
        }
    }
    return {};
}

TProgramRun RunProgram(const std::vector<std::string>& args, bool captureOutput) {
    TProgramRun run;
    if (args.empty()) return run;
    std::wstring line;
    for (const std::string& a : args)
        line += (line.empty() ? L"" : L" ") + Quoted(Wide(a));
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (captureOutput && !CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    // The child inherits only the write end; the read end stays with this process.
    if (captureOutput) SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (captureOutput) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
    }
    PROCESS_INFORMATION process{};
    const std::wstring program = Wide(args[0]);
    // CreateProcessW may write into the command line, so it gets the string's own buffer. Handles
    // are inherited only when output is captured.
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, captureOutput, 0,
                                        nullptr, nullptr, &startup, &process);
    if (captureOutput) {
        // The parent's copy must go first, or ReadFile would not end when the child does.
        CloseHandle(writeEnd);
        char buffer[512];
        DWORD n = 0;
        // Emptied before the wait below, because a child blocked on a full pipe would never exit.
        while (started && ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
            run.Output.append(buffer, n);
        CloseHandle(readEnd);
    }
    if (!started) return run;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.hProcess, &status)) run.Status = static_cast<int>(status);
    // Both handles belong to the caller; closing them does not affect the process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}
