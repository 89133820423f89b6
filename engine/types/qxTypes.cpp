// Error text, path fixing, font character code, memory and colour helpers.
#include "engine/types/qxTypes.h"

#include <cstring>
#include <memory>

namespace {
std::string& ErrorTextStorage() {
    static std::string text;
    return text;
}
} // namespace

void SetError(const std::string& msg) {
    std::string& text = ErrorTextStorage();
    if (text.empty()) text = msg;
}

const std::string& LastErrorText() {
    return ErrorTextStorage();
}

void ResetErrorForTesting() {
    ErrorTextStorage().clear();
}

void FixPath(std::string& path) {
    for (char& c : path)
        if (c == '\\') c = '/';
}

uint8_t UTF8ToFontChar(const char* p) {
    if (p == nullptr) return 0;
    const auto b0 = static_cast<uint8_t>(p[0]);
    if (b0 == 0xC2) return static_cast<uint8_t>(static_cast<uint8_t>(p[1]) - 0xA3 + 0x80);
    if (b0 == 0xC3) return static_cast<uint8_t>(static_cast<uint8_t>(p[1]) - 0x82 + 0xA0);
    if (b0 == 0xE2) return 0xFF;
    return b0;
}

std::string FontCharToUTF8(uint8_t code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    if (code <= 0x9F) return {static_cast<char>(0xC2), static_cast<char>(code - 0x80 + 0xA3)};
    if (code == 0xFF) return "\xE2\x82\xAC";
    return {static_cast<char>(0xC3), static_cast<char>(code - 0xA0 + 0x82)};
}

int UTF8CharLength(uint8_t c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0 && c < 0xF0) return 3;
    if (c >= 0xC0 && c < 0xE0) return 2;
    return 1;
}

void SwapMem(void* a, void* b, size_t size) {
    if (size == 0 || a == b) return;
    std::unique_ptr<unsigned char[]> tmp(new unsigned char[size]);
    std::memcpy(tmp.get(), a, size);
    std::memcpy(a, b, size);
    std::memcpy(b, tmp.get(), size);
}

TColor4f Color4f(float r, float g, float b, float a) {
    return TColor4f{r, g, b, a};
}
