// GLLibraries.cpp (Windows) -- opengl32.dll and glu32.dll from the system folder.
#include "platform/window/GLLibraries.h"

#include <windows.h>

namespace {
HMODULE Open(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
} // namespace

void* GLLibrarySymbol(TGLLibrary library, const char* name) {
    static HMODULE gl = Open(L"opengl32.dll");
    static HMODULE glu = Open(L"glu32.dll");
    HMODULE lib = library == TGLLibrary::OpenGL ? gl : glu;
    if (lib == nullptr) return nullptr;
    // The generic function pointer GetProcAddress returns, as the table's untyped slot.
    return reinterpret_cast<void*>(GetProcAddress(lib, name));
}
