// GLLibraries.cpp (web) -- no GL library to open: every entry comes from the WebGL 2 context
// (GLProcAddress), on the shader path.
#include "platform/window/GLLibraries.h"

void* GLLibrarySymbol(TGLLibrary, const char*) {
    return nullptr;
}

std::string GLLibraryProblem(TGLLibrary library) {
    return library == TGLLibrary::OpenGL ? "a web page has no OpenGL 1.x library" : "";
}
