// Error text, path fixing, font character code, memory and colour helpers.
#include "engine/types/qxTypes.h"

#include "engine/types/Utf8Path.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {
// Keeps one program-wide error text, which takes a message only while it is empty and no
// TErrorHold is alive, and builds the quoted file names that loader messages carry. Path helpers
// unify separators, test what a name refers to and extract the lowered extension that picks a
// reader. The remaining functions convert font codes, swap memory and build colours.
std::string& ErrorTextStorage() {
    static std::string text;
    return text;
}
int ErrorHolds = 0; // the TErrorHold objects alive
} // namespace

void SetError(const std::string& msg) {
    std::string& text = ErrorTextStorage();
    // An empty msg leaves the slot open, so a later message can still be the first.
    if (text.empty() && ErrorHolds == 0) text = msg;
}

const std::string& LastErrorText() {
    return ErrorTextStorage();
}

void ResetErrorForTesting() {
    ErrorTextStorage().clear();
}

TErrorHold::TErrorHold() {
    // A count rather than a flag, so that ending an inner hold leaves an outer one in force.
    ++ErrorHolds;
}

TErrorHold::~TErrorHold() {
    --ErrorHolds;
}

namespace {

// Length of the well-formed, printable UTF-8 character at text[i] (1 to 4), or 0 when the byte
// there has to be escaped.
size_t PrintableCharLength(const std::string& text, size_t i) {
    // Past the end this yields 0, which fails every continuation range, so a character cut off by
    // the end of the text is escaped.
    const auto at = [&](size_t k) { return i + k < text.size() ? static_cast<uint8_t>(text[i + k]) : 0; };
    const auto cont = [&](size_t k, uint8_t lo = 0x80, uint8_t hi = 0xBF) {
        return at(k) >= lo && at(k) <= hi;
    };
    const uint8_t b = at(0);
    if (b >= 0x20 && b < 0x7F) return 1;
    // C0 and C1 could only start overlong forms and fall through to 0. After C2, bytes 80 to 9F
    // are C1 controls: C2 85 gives 0, C2 A3 gives 2.
    if (b >= 0xC2 && b <= 0xDF) return b == 0xC2 ? (cont(1, 0xA0) ? 2 : 0) : (cont(1) ? 2 : 0);
    if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    // ED followed by A0 or higher would encode a surrogate, which UTF-8 forbids; the narrowed
    // ranges for E0 and F0 shut out overlong forms, and the one for F4 stops at U+10FFFF.
    if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b >= 0xE1 && b <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

} // namespace

std::string QuoteForError(const std::string& text, size_t maxChars) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    size_t i = 0;
    for (size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
        const size_t n = PrintableCharLength(text, i);
        if (n > 0) {
            out.append(text, i, n);
            i += n;
        } else {
            // Only one byte is consumed, so the next is judged afresh: E2 41 comes out as \xE2
            // followed by A.
            const auto b = static_cast<uint8_t>(text[i++]);
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    if (i < text.size()) out += "...";
    out += '"';
    return out;
}

std::string LoaderFileError(const std::string& loader, const std::string& fileName) {
    return "[" + loader + "] File " + QuoteForError(fileName, ErrorNameChars);
}

void FixPath(std::string& path) {
    for (char& c : path)
        if (c == '\\') c = '/';
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed query return false instead of throwing.
    return std::filesystem::is_regular_file(PathFromUtf8(path), ec);
}

bool IsNonFolder(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(PathFromUtf8(path), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string FileExtension(const std::string& fileName) {
    const size_t sep = fileName.find_last_of("/\\:");
    const size_t dot = fileName.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
    std::string ext = fileName.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

uint8_t UTF8ToFontChar(const char* p) {
    if (p == nullptr) return 0;
    const auto b0 = static_cast<uint8_t>(p[0]);
    // C2 A3 maps to 0x80 and C3 82 to 0xA0; a lead byte of E2 gives 0xFF without looking at the
    // bytes after it.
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
    // Equal pointers must leave here, because memcpy between overlapping blocks is undefined.
    if (size == 0 || a == b) return;
    std::unique_ptr<unsigned char[]> tmp(new unsigned char[size]);
    std::memcpy(tmp.get(), a, size);
    std::memcpy(a, b, size);
    std::memcpy(b, tmp.get(), size);
}

TColor4f Color4f(float r, float g, float b, float a) {
    return TColor4f{r, g, b, a};
}
