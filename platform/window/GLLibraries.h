// GLLibraries.h -- the system's GL and GLU libraries, opened at run time (nothing links them).
#pragma once

enum class TGLLibrary { OpenGL, GLU };

// The address the library exports under name; null when the library cannot be opened or does
// not export it. The first call for a library opens it and it stays open: libGL.so.1 (or
// libGL.so, libOpenGL.so.0) and libGLU.so.1 (or libGLU.so) on Linux, opengl32.dll and
// glu32.dll on Windows. What a library does not export the current context's driver may still
// give (GLProcAddress).
void* GLLibrarySymbol(TGLLibrary library, const char* name);
