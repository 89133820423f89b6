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
// A text longer than LongText bytes is drawn only as far as the window can show it: before
// glBegin the font reads the GL matrices once, and the walk along the text stops at the first
// glyph that lies wholly outside the clip volume in the direction the text runs (everything
// after it would too); a centred one is measured only up to the width the window can show
// (see DrawC). Shorter texts are walked whole, with no query. Under a projection that is not
// affine (perspective) long texts are walked whole as well.
class TGLFont : public TQXFont {
  public:
    static constexpr size_t LongText = 256;

    // Builds the font bitmap from the system font, uploads it (the texture set's Options and
    // TransparentColor are kept as they were) and sets the colour to opaque white. Needs the
    // GL context. When no font bitmap could be built (the error text says why),
    // TextureIndex is -1 and the font draws nothing visible. slotName as for CreateFontBitmap.
    TGLFont(const std::string& systemFontName, int32_t pointSize, int32_t textureSize,
            const std::string& slotName = {});

    // Text from (x, y) rounded half-to-even to whole pixels; stops before the character that
    // would make the advance exceed maxWidth.
    void Draw(const std::string& text, int32_t maxWidth, float x, float y) override;
    // Text centred on (x, y); a maxWidth cut shifts it by at most maxWidth / 2. A long text
    // wider than the window can show is centred as if it were exactly that wide: it starts
    // half a window left of x and runs off the far edge.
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

  private:
    // The pen positions (x in drawing coordinates) of a glyph row whose top is at y that
    // can put any pixel in the window under the current matrices: [Lo, Hi]. Unbounded
    // (-inf, +inf) for texts of up to LongText bytes and under non-affine projections.
    struct TPenSpan {
        double Lo, Hi;
    };
    TPenSpan PenSpan(const std::string& text, int y) const;
    void DrawRow(const std::string& text, int32_t maxWidth, int px, int py, const TPenSpan& span);
};

// The font code of the UTF-8 character starting at text[i]; i moves past it. A character cut
// short by the end of the text gives the code of its complete bytes only.
uint8_t NextFontCode(const std::string& text, size_t& i);
