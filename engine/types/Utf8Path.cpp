// Utf8Path.cpp -- UTF-8 paths through std::filesystem's own char8_t conversions.
#include "engine/types/Utf8Path.h"

std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
