// MessageLoop.cpp (Windows) -- the program's own loop, waiting on SDL's event queue; the timers'
// ticks come from SDL's timer thread.
#include "platform/window/MessageLoop.h"

#include "platform/window/Application.h"

void RunMessageLoop(TApplication& app) {
    while (app.Running())
        app.WaitAndDispatch(100);
}

bool TimersPostTicks() {
    return true;
}
