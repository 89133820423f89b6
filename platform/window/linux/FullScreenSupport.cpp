// FullScreenSupport.cpp (Linux) -- under X11 a fullscreen window is the window manager's work:
// one that announces _NET_WM_STATE_FULLSCREEN does it; with none, nothing would. Wayland
// compositors keep fullscreen windows themselves.
#include "platform/window/FullScreenSupport.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace {

// The few Xlib calls this needs, from the library SDL's X11 driver has loaded already (the game
// links no X11 of its own).
struct TXlib {
    decltype(&XInternAtom) InternAtom = nullptr;
    decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&XFree) Free = nullptr;
    decltype(&XDefaultRootWindow) RootWindowOf = nullptr;
};

template <typename F> void Resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
}

// The root window's property name as 32-bit items (atoms or windows); empty when it is not set.
std::vector<unsigned long> RootItems(const TXlib& x, Display* display, const char* name, Atom type) {
    std::vector<unsigned long> items;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = x.InternAtom(display, name, True);
    if (property == None) return items;
    if (x.GetWindowProperty(display, x.RootWindowOf(display), property, 0, 4096, False, type, &actualType,
                            &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            items.assign(longs, longs + count);
        }
        x.Free(data);
    }
    return items;
}

} // namespace

bool DesktopFullScreenWorks(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) return true;
    TXlib x;
    Resolve(library, "XInternAtom", x.InternAtom);
    Resolve(library, "XGetWindowProperty", x.GetWindowProperty);
    Resolve(library, "XFree", x.Free);
    Resolve(library, "XDefaultRootWindow", x.RootWindowOf);
    bool works = true;
    if (x.InternAtom && x.GetWindowProperty && x.Free && x.RootWindowOf) {
        Display* display = info.info.x11.display;
        const Atom fullScreen = x.InternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
        const std::vector<unsigned long> supported = RootItems(x, display, "_NET_SUPPORTED", XA_ATOM);
        works = !RootItems(x, display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty() && fullScreen != None &&
                std::find(supported.begin(), supported.end(), fullScreen) != supported.end();
    }
    SDL_UnloadObject(library);
    return works;
}
