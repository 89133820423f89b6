// XCover.cpp -- passes a white window over an X window and takes it away again, as another
// program's window would: what the covered window shows afterwards is what it repaints.
// Usage: velmora-xcover <window id>
#include "XWindowArgs.h"

#include <chrono>
#include <thread>

int main(int argc, char** argv) {
    Window target = 0;
    int status = 0;
    Display* display = OpenDisplayForWindow(argc, argv, target, status);
    if (!display) return status;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, target, &attributes)) {
        std::fprintf(stderr, "no window %s\n", argv[1]);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, target, root, 0, 0, &x, &y, &child);
    XSetWindowAttributes cover{};
    cover.override_redirect = True;
    cover.background_pixel = WhitePixel(display, DefaultScreen(display));
    const Window w =
        XCreateWindow(display, root, x, y, attributes.width, attributes.height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover);
    XMapRaised(display, w);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XDestroyWindow(display, w);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
