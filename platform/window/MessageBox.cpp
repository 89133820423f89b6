// MessageBox.cpp -- the message box: standard error, the test handler or SDL's modal box.
#include "platform/window/MessageBox.h"

#include "platform/window/QuitSignals.h"

#include <SDL.h>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

namespace {
TMessageBoxHandler& MessageBoxHandler() {
    static TMessageBoxHandler handler;
    return handler;
}

// The process showing a modal box, 0 when none is shown. SDL shows the box from a child
// process on X11 (and runs a dialog program on Wayland); a child forked meanwhile is made to
// die with this process, so that nothing stays on screen when the game is killed.
volatile pid_t BoxOwner = 0;

void BoxChildDiesWithItsParent() {
    if (BoxOwner == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != BoxOwner) _exit(1); // the parent went before the line above
}

void ShowBox(const std::string& text) {
    [[maybe_unused]] static const int hooked = pthread_atfork(nullptr, nullptr, BoxChildDiesWithItsParent);
    // Nobody looks at a quit request while the box is up: a signal ends the program at once,
    // and the box with it.
    TQuitDeferral atOnce(false);
    if (QuitRequested()) return;
    BoxOwner = getpid();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velmora", text.c_str(), nullptr);
    BoxOwner = 0;
}
} // namespace

void SetMessageBoxHandler(TMessageBoxHandler handler) {
    MessageBoxHandler() = std::move(handler);
}

void ShowMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (MessageBoxHandler()) {
        MessageBoxHandler()(text);
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy") ShowBox(text);
}
