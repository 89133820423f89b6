// Text helpers.
#include "engine/graph/TextHelpers.h"

#include "platform/system/System.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

// Cuts strings at separators and reads decimal numbers, reporting bad input through the return
// value. StrToFloatDef is TryStrToFloat with a fallback; SplitText writes into a vector whose
// size, set by the caller, caps the number of pieces.
int SplitText(const std::string& text, const std::string& sep, std::vector<std::string>& parts) {
    const int h = static_cast<int>(parts.size()) - 1;
    if (h < 1 || sep.empty()) return 0;
    for (int k = 0; k <= std::min(h, 10); ++k)
        parts[k].clear();
    int n = 0;
    std::string current;
    const size_t L = sep.size();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, L, sep) == 0) {
            if (!current.empty()) {
                parts[n] = current;
                current.clear();
                ++n;
                // With two elements, "a,b,c" stores a and b, then returns 2 here; going on would
                // clear parts[2], past the end.
                if (n > h) return n;
                // Needed beyond index 10, which the opening loop does not clear.
                parts[n].clear();
            }
            i += L - 1;
        } else {
            current += text[i];
        }
    }
    if (!current.empty()) parts[n++] = current;
    return n;
}

std::string TextAfter(const std::string& s, const std::string& sub) {
    size_t p = s.find(sub);
    return p == std::string::npos ? std::string() : s.substr(p + sub.size());
}

std::string TextBefore(const std::string& s, const std::string& sub) {
    size_t p = s.find(sub);
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

bool TryStrToFloat(const std::string& s, float& out) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    size_t e = s.find_last_not_of(" \t\r\n");
    const std::string t = s.substr(b, e - b + 1);
    // Only plain decimal notation: no hex floats, no "inf" or "nan" words.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    char* end = nullptr;
    errno = 0;
    double v = StrToDoubleC(t.c_str(), &end);
    // The character filter lets "1-2" through; the parse stops at the minus, so end is not at the
    // terminator.
    if (end == t.c_str() || *end != '\0') return false;
    // Keeps the cast within float range, whose maximum is about 3.4028e38; out is untouched on
    // every failure.
    if (!std::isfinite(v) || std::fabs(v) > 3.4e38) return false;
    out = static_cast<float>(v);
    return true;
}

float StrToFloatDef(const std::string& s, float def) {
    float v;
    return TryStrToFloat(s, v) ? v : def;
}
