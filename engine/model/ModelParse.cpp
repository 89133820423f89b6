// Internal helpers of the model readers.
#include "engine/model/ModelParse.h"

#include "engine/types/qxTypes.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace qxmodel {

// Gives the model readers whole-file loading, strict integer parsing, sorting and counting of face
// groups, and a cursor over text in memory. The cursor hands out lines or tokens from one shared
// position and counts the line breaks it passes. RecountGroups needs equal group numbers side by
// side, the arrangement ExchangeSort produces.
bool ReadWholeFile(const std::string& name, std::string& out) {
    std::ifstream f(name, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

bool ReadModelText(std::string& fileName, const char* loader, std::string& text) {
    FixPath(fileName);
    if (!IsRegularFile(fileName)) {
        SetError("File " + QuoteForError(fileName, ErrorNameChars) + " not found.");
        return false;
    }
    if (!ReadWholeFile(fileName, text)) {
        SetError(LoaderFileError(loader, fileName) + " cannot be read.");
        return false;
    }
    return true;
}

bool TryStrToInt(const std::string& s, int32_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // 2147483648 itself is let through for the sake of "-2147483648"; without a minus the
        // range check below refuses it. Stopping here also keeps v from overflowing on long digit
        // strings.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// A well-formed number too large for int32 succeeds as -1: "99999999999" gives -1, while "12x"
// fails.
bool TryStrToIndex(const std::string& s, int32_t& out) {
    if (TryStrToInt(s, out)) return true;
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    out = -1;
    return true;
}

// Sorts g in place and returns each entry's old position: {2, 0, 1} returns {1, 2, 0}. Equal
// values can change order: {2, 2, 1} returns {2, 1, 0}.
std::vector<int> ExchangeSort(std::vector<int>& g) {
    const size_t n = g.size();
    std::vector<int> perm(n);
    for (size_t i = 0; i < n; ++i)
        perm[i] = static_cast<int>(i);
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (g[i] > g[j]) {
                std::swap(g[i], g[j]);
                std::swap(perm[i], perm[j]);
            }
    return perm;
}

// g must not be empty, and its values must be valid indices into groups. {1, 1, 2} gives group 1
// First 0, Count 2 and group 2 First 2, Count 1.
void RecountGroups(const std::vector<int>& g, std::vector<TFaceGroup>& groups) {
    int cur = g[0];
    groups[0].First = 0;
    groups[0].Count = 0;
    groups[cur].First = 0;
    groups[cur].Count = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i] == cur) {
            ++groups[cur].Count;
        } else {
            cur = g[i];
            groups[cur].First = static_cast<uint16_t>(i);
            groups[cur].Count = 1;
        }
    }
}

// A last line without a line break is still returned, and a final line break adds no empty line.
bool TTextCursor::ReadLine(std::string& line) {
    if (Pos >= Text.size()) return false;
    size_t end = Text.find('\n', Pos);
    size_t next = end == std::string::npos ? Text.size() : end + 1;
    if (end == std::string::npos) end = Text.size();
    if (end > Pos && Text[end - 1] == '\r') --end;
    line.assign(Text, Pos, end - Pos);
    Pos = next;
    ++LineNo;
    return true;
}

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool TTextCursor::ReadToken(std::string& token) {
    while (Pos < Text.size() && IsBlank(Text[Pos])) {
        if (Text[Pos] == '\n') ++LineNo;
        ++Pos;
    }
    if (Pos >= Text.size()) return false;
    size_t start = Pos;
    while (Pos < Text.size() && !IsBlank(Text[Pos]))
        ++Pos;
    token.assign(Text, start, Pos - start);
    return true;
}

// After ReadToken the cursor stands on the blank behind the token, so a token that ends its line
// loses only the line break here.
void TTextCursor::SkipRestOfLine() {
    size_t end = Text.find('\n', Pos);
    if (end == std::string::npos) {
        Pos = Text.size();
        return;
    }
    Pos = end + 1;
    ++LineNo;
}

} // namespace qxmodel
