// QuitSignals.cpp (Windows) -- the console's control handler: Ctrl-C, Ctrl-Break and the
// console window's close are the quit requests SIGINT and SIGTERM are elsewhere.
#include "platform/window/QuitSignals.h"

#include "platform/window/QuitRequest.h"

#include <SDL.h>
#include <windows.h>

namespace {
// Runs on a thread of its own that the system starts for the event. Ending at once is
// TerminateProcess, as _exit is elsewhere: nothing of the main thread runs on.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    if (NoteQuitRequest()) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(ExitCode));
    return TRUE;
}
} // namespace

void InstallQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}
