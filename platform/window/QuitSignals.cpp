// QuitSignals.cpp -- the SIGINT/SIGTERM handler and the choice between a deferred and an
// immediate end.
#include "platform/window/QuitSignals.h"

#include <SDL.h>

#include <unistd.h>

#include <initializer_list>

volatile std::sig_atomic_t ExitCode = 0;

namespace {
volatile std::sig_atomic_t Requested = 0;
volatile std::sig_atomic_t Deferred = 0;

// Only async-signal-safe work here: a flag, or _exit.
void OnQuitSignal(int) {
    if (Requested || !Deferred) _exit(ExitCode);
    Requested = 1;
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

bool QuitRequested() {
    return Requested != 0;
}

TQuitDeferral::TQuitDeferral(bool deferred) : FPrevious(Deferred) {
    Deferred = deferred ? 1 : 0;
}

TQuitDeferral::~TQuitDeferral() {
    Deferred = FPrevious;
}
