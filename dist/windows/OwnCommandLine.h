// OwnCommandLine.h -- what the two small programs beside the game (velmora.com, Uninstall.exe)
// read of themselves: their own file and the arguments they were given, as given.
#pragma once

#include <windows.h>

#include <string>

// What follows the program's own name on the command line, exactly as given (quotes, spaces
// and all). The name ends where the C runtime ends argv[0]: at the closing quote when it opens
// with one, else at the first space or tab.
inline const wchar_t* ArgumentsOf(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"') ++line;
        return line;
    }
    while (*line != L'\0' && *line != L' ' && *line != L'\t')
        ++line;
    return line;
}

// This program's file name, or empty when the system cannot tell.
inline std::wstring OwnFileName() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            return name;
        }
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

// The folder of a file name, with its last separator ("C:\Games\Velmora\"); empty when it has
// none.
inline std::wstring FolderOf(const std::wstring& file) {
    const size_t cut = file.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : file.substr(0, cut + 1);
}
