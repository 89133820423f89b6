// Application.h -- the application object: title, one main form, the message loop.
#pragma once

#include "platform/window/Form.h"

#include <SDL.h>

#include <string>

// The application: title, one main form, the message loop.
class TApplication {
  public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Title;

    // Starts SDL's event and timer subsystems.
    void Initialize();
    // The form becomes the main form; the loop ends when it has closed.
    void SetMainForm(TForm* form) { FMainForm = form; }
    TForm* MainForm() const { return FMainForm; }
    // Runs the message loop until the main form has closed or Terminate was called (in a web
    // page the browser runs it from then on, and Run does not return: RunMessageLoop).
    void Run();
    // False once the loop is to end: Terminate was called, the main form has closed or there is
    // none; a quit request that has come closes the main form first.
    bool Running();
    // Handles the next message, waiting for one at most ms milliseconds.
    void WaitAndDispatch(int ms);
    // Handles every pending message, then returns.
    void ProcessMessages();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

  private:
    void Dispatch(const SDL_Event& e);
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FInitialized = false;
};

// The program's one application object.
TApplication& Application();
