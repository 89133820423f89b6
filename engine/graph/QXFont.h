// The bitmap font base: builds the font texture from a system font, keeps the character
// widths and measures text. Drawing is the GL font's business (TGLFont).
#pragma once

#include "engine/types/qxTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A rectangle of the list-drawing operations: left, top, width, height in pixels.
struct TTextBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The font bitmap is a square of TextureSize pixels: 16 columns x 14 rows of cells, code c
// (32..255) in column (c - 32) mod 16, row (c - 32) div 16, glyph drawn one pixel right of
// the cell's left edge. White glyphs, coverage in alpha, transparent background.
class TQXFont {
  public:
    std::string Name; // the font's unique name in the engine
    int32_t TextureIndex = 0;
    // Advance width per font character code; indexed by the code itself, entries 0..31 stay 0.
    std::array<int8_t, 256> CharWidth{};
    int8_t HalfHeight = 0; // LineHeight div 2
    int8_t CellWidth = 0;  // TextureSize div 16
    int8_t CellHeight = 0; // TextureSize div 14
    uint16_t TextureSize = 0;
    uint16_t LineHeight = 0; // height of "Åjq@"
    TColor4f Color;
    // What CreateFontBitmap built the bitmap from (a larger font of the same face is made from
    // them: TQXGL::FontAtScale).
    std::string SystemFontName;
    int32_t PointSize = 0;

    TQXFont() = default;
    virtual ~TQXFont() = default;
    TQXFont(const TQXFont&) = delete;
    TQXFont& operator=(const TQXFont&) = delete;

    // maxWidth <= 0 means no limit; angles are degrees.
    virtual void Draw(const std::string& text, int32_t maxWidth, float x, float y) = 0;
    virtual void DrawC(const std::string& text, int32_t maxWidth, float x, float y) = 0;
    virtual void DrawCScale(const std::string& text, int32_t maxWidth, float x, float y, float sx,
                            float sy) = 0;
    virtual void DrawCRotate(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy,
                             float angle) = 0;
    virtual void DrawScale(const std::string& text, int32_t maxWidth, float x, float y, float sx,
                           float sy) = 0;
    virtual void DrawList(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t scrollX,
                          int32_t firstLine) = 0;
    virtual void DrawWrap(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t firstLine) = 0;
    virtual void SetTexture() = 0;

    // Renders the system font into the slot "*F " + systemFontName of GraphTextures (RGBA,
    // alpha from brightness), or into the slot named slotName when one is given, and fills the
    // glyph fields. Sets GraphTextures->Options to
    // toAlphaFromColor (callers save and restore it). False, with an error text, only when no
    // texture set is registered or no usable system font exists at all; an unknown name falls
    // back to the default sans face. textureSize must be 16..1791.
    bool CreateFontBitmap(const std::string& systemFontName, int32_t pointSize, int32_t textureSize,
                          const std::string& slotName = {});
    // Width of UTF-8 text in pixels: the sum of CharWidth over its characters of code >= 32.
    // Measuring stops at the first character that takes the sum past limit, so a huge text
    // costs no more than limit pixels' worth of characters; the result is then that partial
    // sum (above limit by less than one character). The default limit only keeps the sum
    // inside 32 bits.
    static constexpr int32_t MaxTextWidth = INT32_MAX - 128;
    int32_t TextWidth(const std::string& text, int32_t limit = MaxTextWidth) const;
    void SetColor(float r, float g, float b, float a);
};
