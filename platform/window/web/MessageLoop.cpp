// MessageLoop.cpp (web) -- the browser's frames drive the loop (emscripten_set_main_loop, on
// requestAnimationFrame): before each frame the events that came meanwhile, then the timers'
// ticks that have fallen due. A 60 Hz display so runs the game's 15 ms ticks at their own rate,
// one or two a frame; after a stall (a busy machine, a page that was hidden, where no frames
// come) a frame runs a few and the rest are dropped.
#include "platform/window/MessageLoop.h"

#include "platform/window/Application.h"
#include "platform/window/Timer.h"

#include <SDL.h>

#include <emscripten.h>

namespace {
constexpr int kMostTicksPerFrame = 4;

// The page's Module.onGameEnd, when it has one (dist/web/index.html).
EM_JS(void, TellPageTheGameEnded, (), {
    if (Module.onGameEnd) Module.onGameEnd();
});

// The loop's counts so far, for whoever measures the page (scripts/bench-web.sh): the browser's
// frames the loop has run (Module.loopFrames) and the timers' ticks it fired in them
// (Module.loopTicks; the game's frame timer is the only timer, one game tick each).
EM_JS(void, PublishLoopCounts, (double frames, double ticks), {
    Module.loopFrames = frames;
    Module.loopTicks = ticks;
});

void Frame(void* arg) {
    auto& app = *static_cast<TApplication*>(arg);
    if (!app.Running()) {
        emscripten_cancel_main_loop();
        TellPageTheGameEnded();
        return;
    }
    app.ProcessMessages();
    static double frames = 0, ticks = 0;
    ticks += FireDueTimers(SDL_GetTicks64(), kMostTicksPerFrame);
    PublishLoopCounts(++frames, ticks);
}
} // namespace

void RunMessageLoop(TApplication& app) {
    emscripten_set_main_loop_arg(Frame, &app, 0, 1);
}

bool TimersPostTicks() {
    return false;
}
