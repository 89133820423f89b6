// Internal helpers of the model readers: whole-file reading, strict integers, and the
// line and number cursor of the line-oriented text formats.
#pragma once

#include "engine/model/3DModel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qxmodel {

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& name, std::string& out);
// The text of a model file for the reader loader ("LoadW3D", "LoadOBJ"): applies FixPath to
// fileName, and on failure records "File "<name>" not found." or "[<loader>] File "<name>"
// cannot be read." and returns false.
bool ReadModelText(std::string& fileName, const char* loader, std::string& text);
// Optional sign and decimal digits only, within 32-bit range.
bool TryStrToInt(const std::string& s, int32_t& out);
// Like TryStrToInt, but a well-formed number beyond 32 bits gives -1 (an index outside every
// list) instead of failing.
bool TryStrToIndex(const std::string& s, int32_t& out);

// Sorts the group numbers g with the readers' exchange sort (for i < j, swap when
// g[i] > g[j]) and returns where each sorted entry came from; the result is not stable.
std::vector<int> ExchangeSort(std::vector<int>& g);
// Recomputes First and Count of the groups from sorted group numbers (g not empty). Groups
// that no entry names keep their values; materials are not touched.
void RecountGroups(const std::vector<int>& g, std::vector<TFaceGroup>& groups);

// Reads text the way the engine's text formats expect: whole lines (CR LF or LF), or numbers
// as blank-separated tokens that may sit on later lines, after which the rest of the line is
// dropped. Every read reports the end of the text instead of inventing data.
class TTextCursor {
  public:
    explicit TTextCursor(const std::string& text) : Text(text) {}
    // The next line without its line end; false at the end of the text.
    bool ReadLine(std::string& line);
    // The next token after blanks and line ends; false at the end of the text.
    bool ReadToken(std::string& token);
    // Drops what is left of the current line, line end included.
    void SkipRestOfLine();
    // 1-based number of the line the cursor is on (for messages).
    int Line() const { return LineNo; }

  private:
    const std::string& Text;
    size_t Pos = 0;
    int LineNo = 1;
};

} // namespace qxmodel
