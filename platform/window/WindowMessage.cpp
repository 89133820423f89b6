// WindowMessage.cpp -- the system's box and the window's handler for messages no box showed.
#include "platform/window/WindowMessage.h"

#include <SDL.h>

namespace {
// Built on first use, so a setter called during another file's static initialization still finds
// it constructed.
std::function<bool(const std::string&)>& BoxForTesting() {
    static std::function<bool(const std::string&)> box;
    return box;
}

TWindowMessageHandler& WindowHandler() {
    static TWindowMessageHandler handler;
    return handler;
}
} // namespace

bool ShowSystemMessageBox(const std::string& text) {
    // Asked before the driver check, so a test's box answers under the offscreen driver too.
    if (BoxForTesting()) return BoxForTesting()(text);
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver is null until the video subsystem runs, so a caller must start it first; the null
    // test must precede the std::string constructions.
    if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy") return false;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velmora", text.c_str(), nullptr) == 0) return true;
    SDL_Log("No message box: %s", SDL_GetError());
    return false;
}

void SetSystemMessageBoxForTesting(std::function<bool(const std::string&)> box) {
    BoxForTesting() = std::move(box);
}

void SetWindowMessageHandler(TWindowMessageHandler handler) {
    WindowHandler() = std::move(handler);
}

bool ShowMessageInWindow(const std::string& text) {
    if (!WindowHandler()) return false;
    // A copy: the handler may replace itself.
    const TWindowMessageHandler handler = WindowHandler();
    // A handler set during this call takes effect from the next message.
    handler(text);
    // True says that a handler ran, not that it showed the text.
    return true;
}
