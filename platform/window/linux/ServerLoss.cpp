// ServerLoss.cpp (Linux) -- an X I/O error handler, set through the libX11 SDL's X11 driver loaded.
#include "platform/window/ServerLoss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace {
struct TDisplay; // Xlib's Display, only ever passed on
using TIOHandler = int (*)(TDisplay*);
using TSetIOHandler = TIOHandler (*)(TIOHandler);

TIOHandler Previous = nullptr;

int ConnectionLost(TDisplay* display) {
    // Only what is safe while the connection is gone: a write of a fixed text.
    static const char line[] = "Velmora: the connection to the X server was lost; the game ends.\n";
    (void)!write(STDERR_FILENO, line, sizeof line - 1);
    // Xlib's own handler (or SDL's) says which connection broke and ends the program; when
    // none was set, Xlib ends it once this returns.
    return Previous != nullptr ? Previous(display) : 0;
}
} // namespace

void SayWhenTheDisplayGoes() {
    static bool done = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (done || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    // Already loaded by SDL: RTLD_NOLOAD opens nothing new.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    auto set = reinterpret_cast<TSetIOHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (set != nullptr) {
        Previous = set(ConnectionLost);
        done = true;
    }
    dlclose(x11); // drops only the reference taken here
}
