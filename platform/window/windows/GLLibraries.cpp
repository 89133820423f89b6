// GLLibraries.cpp (Windows) -- opengl32.dll and glu32.dll from the system folder.
#include "platform/window/GLLibraries.h"

#include <windows.h>

namespace {
struct TOpened {
    HMODULE Handle = nullptr;
    std::string Problem; // "<name>: <the system's text of the error>" when it does not open
};

// The system's text of an error, as UTF-8, without the line end it comes with.
std::string ErrorText(DWORD code) {
    wchar_t* wide = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&wide), 0, nullptr);
    std::string text;
    if (n > 0 && wide != nullptr) {
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
        text.assign(static_cast<size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), text.data(), bytes, nullptr, nullptr);
    }
    if (wide != nullptr) LocalFree(wide);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text;
}

TOpened Open(const wchar_t* name, const char* shown) {
    TOpened opened;
    opened.Handle = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (opened.Handle == nullptr) opened.Problem = std::string(shown) + ": " + ErrorText(GetLastError());
    return opened;
}

const TOpened& Lib(TGLLibrary library) {
    static const TOpened gl = Open(L"opengl32.dll", "opengl32.dll");
    static const TOpened glu = Open(L"glu32.dll", "glu32.dll");
    return library == TGLLibrary::OpenGL ? gl : glu;
}
} // namespace

void* GLLibrarySymbol(TGLLibrary library, const char* name) {
    HMODULE lib = Lib(library).Handle;
    if (lib == nullptr) return nullptr;
    // The generic function pointer GetProcAddress returns, as the table's untyped slot.
    return reinterpret_cast<void*>(GetProcAddress(lib, name));
}

std::string GLLibraryProblem(TGLLibrary library) {
    return Lib(library).Problem;
}
