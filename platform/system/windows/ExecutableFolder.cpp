// ExecutableFolder.cpp (Windows) -- the executable's folder from GetModuleFileNameW, as UTF-8.
#include "platform/system/ExecutableFolder.h"

#include <windows.h>

#include <vector>

std::string ExecutableFolderUtf8() {
    // GetModuleFileNameW fills the buffer to its end when the name does not fit: grow it.
    std::vector<wchar_t> wide;
    DWORD n = 0;
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        wide.assign(size, L'\0');
        n = GetModuleFileNameW(nullptr, wide.data(), size);
        if (n == 0) return "";
        if (n < size) break;
        n = 0;
    }
    if (n == 0) return "";
    DWORD cut = n;
    while (cut > 0 && wide[cut - 1] != L'\\' && wide[cut - 1] != L'/')
        --cut;
    if (cut == 0) return "";
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(cut), nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(cut), folder.data(), bytes, nullptr,
                        nullptr);
    return folder;
}
