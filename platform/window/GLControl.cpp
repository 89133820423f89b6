// GLControl.cpp -- the GL context of a host window.
#include "platform/window/GLControl.h"

#include "platform/window/GLContextLife.h"

#include <stdexcept>
#include <utility>

namespace {

// The profile and version attributes of one context, put back as they were once it is made, so
// that the host window's settings hold for every other context.
SDL_GLContext CreateContextOfProfile(SDL_Window* window, int profile, int major, int minor) {
    const SDL_GLattr attributes[3] = {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_MAJOR_VERSION,
                                      SDL_GL_CONTEXT_MINOR_VERSION};
    const int wanted[3] = {profile, major, minor};
    int saved[3] = {0, 0, 0};
    // Each old value is read before its new one is set, and the new ones must be in place before
    // SDL_GL_CreateContext, which reads them.
    for (int i = 0; i < 3; ++i) {
        SDL_GL_GetAttribute(attributes[i], &saved[i]);
        SDL_GL_SetAttribute(attributes[i], wanted[i]);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Runs for a null context too, so a failed attempt leaves no changed attributes behind.
    for (int i = 0; i < 3; ++i)
        SDL_GL_SetAttribute(attributes[i], saved[i]);
    return context;
}

} // namespace

const char* GLContextKindName(TGLContextKind kind) {
    switch (kind) {
    case TGLContextKind::Core33:
        return "a GL 3.3 core context";
    case TGLContextKind::ES30:
        return "a GL ES 3.0 context";
    case TGLContextKind::Compatibility:
        break;
    }
    return "a compatibility context";
}

// Each failure throws before NoteGLContextMade, and a constructor that throws gets no destructor
// call, so the count of live contexts stays right.
TGLControl::TGLControl(THostWindow& owner, TGLContextKind kind) : FWindow(owner.Handle()), FKind(kind) {
    switch (kind) {
    case TGLContextKind::Compatibility:
        FContext = SDL_GL_CreateContext(FWindow);
        if (!FContext) throw std::runtime_error(std::string("SDL GL context: ") + SDL_GetError());
        break;
    case TGLContextKind::Core33:
    case TGLContextKind::ES30: {
        const bool es = kind == TGLContextKind::ES30;
        // ES30 asks for the ES profile at 3.0, Core33 for the core profile at 3.3.
        FContext = CreateContextOfProfile(
            FWindow, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE, 3, es ? 0 : 3);
        if (!FContext) {
            const std::string reason =
                std::string("SDL could not make ") + GLContextKindName(kind) + ": " + SDL_GetError();
            // Puts the longer text where LastError reads it. The "%s" keeps a percent sign in the
            // reason from being taken as a format.
            SDL_SetError("%s", reason.c_str());
            throw std::runtime_error(reason);
        }
        break;
    }
    }
    NoteGLContextMade();
}

// The window must still exist here; THostWindow's destructor clears its controls before it
// destroys the window for this reason.
TGLControl::~TGLControl() {
    if (OnContextEnd) {
        SDL_GL_MakeCurrent(FWindow, FContext);
        // Moved to a local first, so the member no longer holds the handler while it runs.
        const TNotifyEvent end = std::move(OnContextEnd);
        end();
    }
    // Lets go of the context only if it is the current one, so another control's current context
    // is left alone.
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

// The answer depends on the current context, so ask again after a failed lookup made before any
// context existed.
void* GLProcAddress(const char* name) {
    // SDL's loader only answers while a GL library is loaded (a GL window exists).
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return nullptr;
    return SDL_GL_GetProcAddress(name);
}
