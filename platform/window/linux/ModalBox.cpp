// ModalBox.cpp (Linux) -- the box, with any process forked to show it tied to the game's life.
#include "platform/window/ModalBox.h"

#include "platform/window/QuitSignals.h"
#include "platform/window/WindowMessage.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// The process showing a modal box, 0 when none is shown. SDL shows the box from a child
// process on X11 (and runs a dialog program on Wayland); a child forked meanwhile is made to
// die with this process, so that nothing stays on screen when the game is killed.
volatile pid_t BoxOwner = 0;

void BoxChildDiesWithItsParent() {
    if (BoxOwner == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != BoxOwner) _exit(1); // the parent went before the line above
}
} // namespace

bool ShowModalBox(const std::string& text) {
    [[maybe_unused]] static const int hooked = pthread_atfork(nullptr, nullptr, BoxChildDiesWithItsParent);
    // Nobody looks at a quit request while the box is up: a signal ends the program at once,
    // and the box with it.
    TQuitDeferral atOnce(false);
    if (QuitRequested()) return true;
    BoxOwner = getpid();
    const bool shown = ShowSystemMessageBox(text);
    BoxOwner = 0;
    return shown;
}
