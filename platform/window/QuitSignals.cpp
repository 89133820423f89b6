// QuitSignals.cpp -- the quit request and the choice between a deferred and an immediate end;
// the system's handler (posix/QuitSignals.cpp: SIGINT and SIGTERM; windows/QuitSignals.cpp: the
// console's Ctrl-C, Ctrl-Break and close) reports to NoteQuitRequest.
#include "platform/window/QuitSignals.h"

#include "platform/window/QuitRequest.h"

volatile std::sig_atomic_t ExitCode = 0;

namespace {
volatile std::sig_atomic_t Requested = 0;
volatile std::sig_atomic_t Deferred = 0;
} // namespace

bool NoteQuitRequest() {
    if (Requested || !Deferred) return true;
    Requested = 1;
    return false;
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
