// Utf8Path.cpp -- UTF-8 paths through std::filesystem's own char8_t conversions.
#include "engine/types/Utf8Path.h"

#include <stdexcept>

std::filesystem::path PathFromUtf8(const std::string& text) {
    try {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    } catch (const std::runtime_error&) {
        // Not UTF-8 (a name read from a damaged file), which Windows' wide paths cannot hold:
        // each byte outside ASCII becomes '?', which no Windows file name contains, so the file
        // is simply not found. (Linux paths take any bytes and never get here.)
        std::string ascii = text;
        for (char& c : ascii)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        return std::filesystem::path(ascii);
    }
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
