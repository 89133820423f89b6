// QuitSignals.cpp (POSIX) -- the SIGINT/SIGTERM handler.
#include "platform/window/QuitSignals.h"

#include "platform/window/QuitRequest.h"

#include <SDL.h>

#include <unistd.h>

#include <initializer_list>

namespace {
// Only async-signal-safe work here: a flag, or _exit.
void OnQuitSignal(int) {
    if (NoteQuitRequest()) _exit(ExitCode);
}
} // namespace

void InstallQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = OnQuitSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(sig, &sa, nullptr);
    }
}
