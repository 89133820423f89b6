// GLControl.cpp -- the GL context of a host window.
#include "platform/window/GLControl.h"

#include "platform/window/GLContextLife.h"

#include <stdexcept>

TGLControl::TGLControl(THostWindow& owner) : FWindow(owner.Handle()) {
    FContext = SDL_GL_CreateContext(FWindow);
    if (!FContext) throw std::runtime_error(std::string("SDL GL context: ") + SDL_GetError());
    NoteGLContextMade();
}

TGLControl::~TGLControl() {
    if (SDL_GL_GetCurrentContext() == FContext) SDL_GL_MakeCurrent(FWindow, nullptr);
    SDL_GL_DeleteContext(FContext);
    NoteGLContextEnded();
}

bool TGLControl::MakeCurrent() {
    return SDL_GL_MakeCurrent(FWindow, FContext) == 0;
}

std::string TGLControl::LastError() {
    return SDL_GetError();
}

void TGLControl::SwapBuffers() {
    SDL_GL_SwapWindow(FWindow);
}

void TGLControl::Resized() {
    if (OnResize) OnResize();
}

void* GLProcAddress(const char* name) {
    // SDL's loader only answers while a GL library is loaded (a GL window exists).
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return nullptr;
    return SDL_GL_GetProcAddress(name);
}
