// GLFont.h -- the GL bitmap font: one textured quad per character, drawn in the current 2D
// coordinate system with the current colour.
#pragma once

#include "engine/graph/QXFont.h"

#include <string>
#include <vector>

// Every drawing operation expects the font texture bound (SetTexture, or the engine's
// SetFont) and wraps its quads in one glBegin/glEnd. Positions are pixels in the 2D mode the
// caller set up (normally y down). maxWidth <= 0 means no limit; codes below 32 (tabs,
// line breaks) are neither drawn nor advanced over.
class TGLFont : public TQXFont {
  public:
    // Builds the font bitmap from the system font, uploads it (the texture set's Options and
    // TransparentColor are kept as they were) and sets the colour to opaque white. Needs the
    // GL context. When no font bitmap could be built (the error text says why),
    // TextureIndex is -1 and the font draws nothing visible.
    TGLFont(const std::string& systemFontName, int32_t pointSize, int32_t textureSize);

    // Text from (x, y) rounded half-to-even to whole pixels; stops before the character that
    // would make the advance exceed maxWidth.
    void Draw(const std::string& text, int32_t maxWidth, float x, float y) override;
    // Text centred on (x, y); a maxWidth cut shifts it by at most maxWidth / 2.
    void DrawC(const std::string& text, int32_t maxWidth, float x, float y) override;
    void DrawCScale(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy) override;
    void DrawCRotate(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy,
                     float angle) override;
    void DrawScale(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy) override;
    // Lines from firstLine on, one per row, shifted left by scrollX, each cut at the right
    // edge of bounds; rows stop when the next would cross the bottom edge.
    void DrawList(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t scrollX,
                  int32_t firstLine) override;
    // As DrawList without scrolling; a character that would cross the right edge continues on
    // the next row (per character, not per word).
    void DrawWrap(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t firstLine) override;
    void SetTexture() override;

    // The quad of character code c with its top-left corner at (x, y).
    void Glyph(uint8_t c, int x, int y) const;
};

// The font codes of UTF-8 text, one per character, in order (codes below 32 included).
// A character cut short by the end of the text gives the code of its complete bytes only.
std::vector<uint8_t> FontCodes(const std::string& text);
