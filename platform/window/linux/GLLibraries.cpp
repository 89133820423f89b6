// GLLibraries.cpp (Linux) -- libGL and libGLU through dlopen.
#include "platform/window/GLLibraries.h"

#include <dlfcn.h>

#include <initializer_list>

namespace {
void* OpenFirst(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (void* h = dlopen(n, RTLD_LAZY | RTLD_GLOBAL)) return h;
    return nullptr;
}

void* LibGL() {
    static void* h = OpenFirst({"libGL.so.1", "libGL.so", "libOpenGL.so.0"});
    return h;
}

void* LibGLU() {
    static void* h = OpenFirst({"libGLU.so.1", "libGLU.so"});
    return h;
}
} // namespace

void* GLLibrarySymbol(TGLLibrary library, const char* name) {
    void* lib = library == TGLLibrary::OpenGL ? LibGL() : LibGLU();
    return lib ? dlsym(lib, name) : nullptr;
}
