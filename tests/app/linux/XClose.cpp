// XClose.cpp -- asks an X window to close the way a window manager's close button does: a
// WM_DELETE_WINDOW client message. Usage: velmora-xclose <window id>
#include "XWindowArgs.h"

int main(int argc, char** argv) {
    Window window = 0;
    int status = 0;
    Display* display = OpenDisplayForWindow(argc, argv, window, status);
    if (!display) return status;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
