// WaitingUninstaller.cpp -- Uninstall.exe, what a player or a script runs to remove the game:
// it runs the installer's own uninstaller ("Velmora uninstaller.exe" beside it, which NSIS
// makes) and returns once the files are gone, with its exit status. NSIS's uninstaller alone
// would start a copy of itself from the temporary folder and return at once, so that its
// caller cannot tell when the folder is gone.
//
// Run as "Uninstall.exe [/S]": the uninstaller runs from a copy in the temporary folder, told
// the folder to remove (_?=), so that no file of the folder is in use; this program moves its
// own file out of the folder while it waits (a running program can be moved, though not
// deleted), and back when nothing was removed; from the temporary folder it goes at the next
// restart. Run with _?= (as NSIS's own uninstaller takes it), the uninstaller runs in place, as
// asked, and stays there.
#include "OwnCommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {
constexpr const wchar_t* Uninstaller = L"Velmora uninstaller.exe";

// A name of the temporary folder for this process: "velmora-<what>-<process id>.exe".
std::wstring TemporaryName(const wchar_t* what) {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (n == 0 || n > folder.size()) return {};
    folder.resize(n);
    return folder + L"velmora-" + what + L"-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
}

// Runs program with the parameters (as the system's shell does, which asks for the rights the
// uninstaller's manifest requires) and waits for it; its exit status, or -1 when it could not
// start.
int RunAndWait(const std::wstring& program, const std::wstring& parameters) {
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.lpFile = program.c_str();
    run.lpParameters = parameters.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&run) || run.hProcess == nullptr) return -1;
    WaitForSingleObject(run.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(run.hProcess, &status);
    CloseHandle(run.hProcess);
    return static_cast<int>(status);
}

void Refuse(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), L"Velmora", MB_OK | MB_ICONSTOP);
}
} // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*line*/, int /*show*/) {
    const std::wstring self = OwnFileName(), folder = FolderOf(self);
    const std::wstring uninstaller = folder + Uninstaller;
    const std::wstring arguments = ArgumentsOf(GetCommandLineW());
    if (folder.empty() || GetFileAttributesW(uninstaller.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Refuse(L"Velmora's uninstaller is missing from " + folder +
               L": Velmora is not (or not wholly) installed here.");
        return 1;
    }
    // With _?= the uninstaller runs in place, as asked; else from a copy, told the folder.
    const bool inPlace = arguments.find(L"_?=") != std::wstring::npos;
    const std::wstring copy = inPlace ? uninstaller : TemporaryName(L"uninstaller");
    if (!inPlace && (copy.empty() || !CopyFileW(uninstaller.c_str(), copy.c_str(), FALSE))) {
        Refuse(L"Velmora's uninstaller cannot be copied to the temporary folder.");
        return 1;
    }
    const std::wstring parked = TemporaryName(L"uninstall");
    const bool moved =
        !parked.empty() && MoveFileExW(self.c_str(), parked.c_str(), MOVEFILE_REPLACE_EXISTING);
    // (The folder without its trailing separator, as NSIS takes it.)
    const int status =
        RunAndWait(copy, inPlace ? arguments : arguments + L" _?=" + folder.substr(0, folder.size() - 1));
    if (!inPlace) DeleteFileW(copy.c_str());
    if (moved) {
        // Nothing removed (the game runs, or the player cancelled): this program goes back.
        if (status != 0 && GetFileAttributesW(uninstaller.c_str()) != INVALID_FILE_ATTRIBUTES)
            MoveFileExW(parked.c_str(), self.c_str(), 0);
        else
            MoveFileExW(parked.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
    return status < 0 ? 1 : status;
}
