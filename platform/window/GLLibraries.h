// GLLibraries.h -- the system's GL and GLU libraries, opened at run time (nothing links them).
#pragma once

#include <string>

enum class TGLLibrary { OpenGL, GLU };

// The address the library exports under name; null when the library cannot be opened or does
// not export it. The first call for a library opens it and it stays open: libGL.so.1 (or
// libGL.so, libOpenGL.so.0) and libGLU.so.1 (or libGLU.so) on Linux, opengl32.dll and
// glu32.dll on Windows. What a library does not export the current context's driver may still
// give (GLProcAddress).
void* GLLibrarySymbol(TGLLibrary library, const char* name);

// Why the library cannot be opened, in the system loader's words ("libGLU.so.1: cannot open
// shared object file: No such file or directory"; on Windows the library's name and the
// system's text of its error); "" when it is open or has not been asked for.
std::string GLLibraryProblem(TGLLibrary library);
