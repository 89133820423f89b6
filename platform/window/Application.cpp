// Application.cpp -- the message loop: timer ticks, the quit request and the main form's events.
#include "platform/window/Application.h"

#include "platform/window/MessageLoop.h"
#include "platform/window/QuitSignals.h"
#include "platform/window/Timer.h"

TApplication::TApplication() = default;

TApplication::~TApplication() {
    if (FInitialized) SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

void TApplication::Initialize() {
    if (FInitialized) return;
    SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    TimerEventType();
    FInitialized = true;
}

void TApplication::Dispatch(const SDL_Event& e) {
    if (e.type == TimerEventType()) {
        FireTimerTick(e);
        return;
    }
    if (e.type == SDL_QUIT) {
        if (FMainForm) FMainForm->Close();
        return;
    }
    if (FMainForm) FMainForm->HandleEvent(e);
}

void TApplication::ProcessMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Dispatch(e);
}

bool TApplication::Running() {
    if (FTerminated || !FMainForm || FMainForm->Closed()) return false;
    if (QuitRequested()) {
        FMainForm->Close();
        return false;
    }
    return true;
}

void TApplication::WaitAndDispatch(int ms) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) Dispatch(e);
}

void TApplication::Run() {
    // A signal is looked at within one wait (or after the handler that is running).
    TQuitDeferral deferral(true);
    RunMessageLoop(*this);
}

TApplication& Application() {
    static TApplication app;
    return app;
}
