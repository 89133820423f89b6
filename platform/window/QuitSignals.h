// QuitSignals.h -- SIGINT and SIGTERM (on Windows the console's Ctrl-C, Ctrl-Break and close)
// end the program within moments in every state: the message loop turns them into a normal
// close of the main form; anywhere else the program ends at once, taking a message box on
// screen with it.
#pragma once

#include <csignal>

// The status the program ends with: main returns it, and a signal that ends the program at
// once uses it too. (Its definition is constant-initialized; the web build's programs, of one
// thread, have clang-tidy take every such declaration for a dynamic one.)
extern volatile std::sig_atomic_t ExitCode; // NOLINT(bugprone-dynamic-static-initializers)

// Installs the handlers of SIGINT and SIGTERM (one inherited as ignored stays ignored; on
// Windows the console's control handler) and keeps SDL from installing its own. From then on:
// - while a TQuitDeferral(true) lives (TApplication::Run holds one), a signal only raises
//   QuitRequested; the loop then closes the main form as its close button would (OnClose,
//   OnDestroy) and returns, so the program shuts down normally;
// - otherwise (start-up before the loop, a modal message box, shutdown after the loop)
//   nothing would act on a request soon, so the program ends at once with ExitCode.
// A second signal always ends the program at once.
void InstallQuitSignals();

// True once SIGINT or SIGTERM arrived (after InstallQuitSignals).
bool QuitRequested();

// Chooses, while it lives, whether a signal waits for the message loop (deferred) or ends the
// program at once; the previous choice comes back when it goes. Main thread only.
class TQuitDeferral {
  public:
    explicit TQuitDeferral(bool deferred);
    ~TQuitDeferral();
    TQuitDeferral(const TQuitDeferral&) = delete;
    TQuitDeferral& operator=(const TQuitDeferral&) = delete;

  private:
    std::sig_atomic_t FPrevious;
};
