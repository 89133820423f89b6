// GLHeaders.h -- the system's GL and GLU headers, alike on every system: GL 1.x with the names
// of later versions (glext.h), and GLAPIENTRY, the calling convention of their entry points.
// Include this rather than <GL/gl.h>.
#pragma once

#if defined(_WIN32) && !defined(_WINDEF_)
// Windows' GL headers include <windows.h> for the three macros below unless they are there, and
// with it macros that take ordinary names (near, far, CreateFont...). They are given as
// <windows.h> would and taken back after the headers, so that it can still be included.
#define APIENTRY __stdcall
#define CALLBACK __stdcall
#define WINGDIAPI __declspec(dllimport)
#define VELMORA_GL_WINDOWS_MACROS
#endif

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#ifndef GLAPIENTRY
#if defined(_WIN32)
#define GLAPIENTRY __stdcall
#else
#define GLAPIENTRY
#endif
#endif

#ifdef VELMORA_GL_WINDOWS_MACROS
#undef APIENTRY
#undef CALLBACK
#undef WINGDIAPI
#undef VELMORA_GL_WINDOWS_MACROS
#endif
