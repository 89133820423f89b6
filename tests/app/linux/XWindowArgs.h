// XWindowArgs.h -- the start of the small X11 helpers of the real-window tests: the one window
// id argument and the display connection.
#pragma once

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// Opens the display and reads the window id of "program <window id>". Returns null, having
// said why on stderr and set status (2: usage, 1: no display), when either fails.
inline Display* OpenDisplayForWindow(int argc, char** argv, Window& window, int& status) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <window id>\n", argv[0]);
        status = 2;
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        status = 1;
        return nullptr;
    }
    window = std::strtoul(argv[1], nullptr, 0);
    return display;
}
