// velmora-quit-probe -- waits for the quit requests quit_signals_test.sh sends it, as the system
// delivers them (SIGINT on Linux, the console's Ctrl-C on Windows, which Wine makes of a
// SIGINT). The first comes while a TQuitDeferral defers it, as in the message loop: it is only
// recorded and the program goes on. The second comes with nothing to defer it: it ends the
// program at once, with ExitCode (7). Exits 1 when a request does not do what it should.
#include "platform/window/QuitSignals.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
void Say(const char* line) {
    std::printf("%s\n", line);
    (void)std::fflush(stdout); // the script waits for the line
}
} // namespace

int main() {
    // A program started in the background of a script inherits SIGINT ignored, which
    // InstallQuitSignals keeps as it is: the probe takes it back first.
    (void)std::signal(SIGINT, SIG_DFL); // SIG_ERR only for a signal that does not exist
    InstallQuitSignals();
    {
        TQuitDeferral deferred(true);
        Say("waiting: a deferred request");
        for (int i = 0; i < 3000 && !QuitRequested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!QuitRequested()) {
            Say("no quit request came");
            return 1;
        }
        Say("recorded; going on");
    }
    ExitCode = 7;
    Say("waiting: a request that ends the program");
    std::this_thread::sleep_for(std::chrono::seconds(30));
    Say("the second request did not end the program");
    return 1;
}
