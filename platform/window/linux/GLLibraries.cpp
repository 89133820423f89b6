// GLLibraries.cpp (Linux) -- libGL and libGLU through dlopen.
#include "platform/window/GLLibraries.h"

#include <dlfcn.h>

#include <initializer_list>

namespace {
struct TOpened {
    void* Handle = nullptr;
    std::string Problem; // the loader's reason for the first name, when none opens
};

// The first of names that opens. The reason kept is the first name's: the later ones are
// development links (libGLU.so) that a player's system seldom has, so their "No such file"
// would hide why the real library did not load.
TOpened OpenFirst(std::initializer_list<const char*> names) {
    TOpened opened;
    for (const char* n : names) {
        if ((opened.Handle = dlopen(n, RTLD_LAZY | RTLD_GLOBAL))) {
            opened.Problem.clear();
            return opened;
        }
        const char* why = dlerror();
        if (opened.Problem.empty()) opened.Problem = why ? why : std::string(n) + " cannot be opened";
    }
    return opened;
}

const TOpened& LibGL() {
    static const TOpened h = OpenFirst({"libGL.so.1", "libGL.so", "libOpenGL.so.0"});
    return h;
}

const TOpened& LibGLU() {
    static const TOpened h = OpenFirst({"libGLU.so.1", "libGLU.so"});
    return h;
}

const TOpened& Lib(TGLLibrary library) {
    return library == TGLLibrary::OpenGL ? LibGL() : LibGLU();
}
} // namespace

void* GLLibrarySymbol(TGLLibrary library, const char* name) {
    void* lib = Lib(library).Handle;
    return lib ? dlsym(lib, name) : nullptr;
}

std::string GLLibraryProblem(TGLLibrary library) {
    return Lib(library).Problem;
}
