// The bitmap font base: the font-bitmap builder and text measurement.
#include "engine/graph/QXFont.h"

#include "engine/graph/qxGraph.h"
#include "platform/canvas/Canvas.h"

#include <algorithm>

// Draws codes 32..255 of a system font into a bitmap, hands that to a GraphTextures slot and keeps
// each glyph's advance in CharWidth. TextWidth later sums those advances, so it gives 0 until
// CreateFontBitmap has filled them. Both work with the same one-byte font codes: FontCharToUTF8
// turns a code into text for drawing, UTF8ToFontChar turns text back into a code for measuring.
bool TQXFont::CreateFontBitmap(const std::string& systemFontName, int32_t pointSize, int32_t textureSize,
                               const std::string& slotName) {
    TTextureSet* set = GraphTextures;
    if (set == nullptr) {
        SetError("[CreateFontBitmap] No texture set for font \"" + systemFontName + "\"");
        return false;
    }
    // Both cell sizes are signed bytes and a cell must hold at least one pixel.
    textureSize = std::clamp<int32_t>(textureSize, 16, 1791);
    TextureSize = static_cast<uint16_t>(textureSize);
    set->Options = toAlphaFromColor;
    SystemFontName = systemFontName;
    PointSize = pointSize;
    TextureIndex = set->AddTexture2(slotName.empty() ? "*F " + systemFontName : slotName, "", true);
    if (TextureIndex < 0) return false;

    TBitmap bitmap(textureSize, textureSize);
    // At the upper clamp 1791 / 14 is 127, the largest int8_t; at 16 both cell sides are one
    // pixel.
    CellWidth = static_cast<int8_t>(textureSize / 16);
    CellHeight = static_cast<int8_t>(textureSize / 14);
    bitmap.Pen.Color = clBlack;
    bitmap.Brush.Color = clBlack;
    bitmap.Rectangle({0, 0, textureSize, textureSize});
    bitmap.Font.Name = systemFontName;
    bitmap.Font.Size = pointSize;
    bitmap.Font.Color = clWhite;
    bitmap.Brush.Clear = true;
    // Without any usable font the bitmap stays black and every width becomes the default;
    // the font still draws (nothing) and the error text says why.
    const std::string fontError = bitmap.FontError();

    CharWidth.fill(0);
    for (int c = 32; c <= 255; ++c) {
        const std::string s = FontCharToUTF8(static_cast<uint8_t>(c));
        int w = bitmap.TextWidth(s);
        if (w == 0) w = 7;
        // The glyph starts one pixel inside its cell, so a wider advance would reach into the next
        // cell.
        if (w > CellWidth - 1) w = CellWidth - 1;
        CharWidth[c] = static_cast<int8_t>(w);
        // With a 256 texture the cells are 16 x 18, so code 65 gives 33: column 1, row 2, at x 16,
        // y 36.
        const int x = ((c - 32) % 16) * CellWidth;
        const int y = ((c - 32) / 16) * CellHeight;
        bitmap.TextRect({x, y, x + CellWidth, y + CellHeight}, x + 1, y, s);
    }
    LineHeight = static_cast<uint16_t>(bitmap.TextHeight("\xC3\x85jq@"));
    HalfHeight = static_cast<int8_t>(std::min(LineHeight / 2, 127));

    set->BitmapToTexture(&set->Items[TextureIndex], &bitmap);
    if (SaveFontBitmap) bitmap.SaveToFile("FontBitmap.bmp");
    // Tested last, so the slot and the metrics are filled even when the result is false.
    if (!fontError.empty()) {
        SetError(fontError);
        return false;
    }
    return true;
}

int32_t TQXFont::TextWidth(const std::string& text, int32_t limit) const {
    // An advance is at most 127, so the sum stays below INT32_MAX even when the last character
    // crosses the limit.
    limit = std::min(limit, MaxTextWidth);
    int32_t result = 0;
    for (size_t i = 0; i < text.size() && result <= limit;) {
        const int len = UTF8CharLength(static_cast<uint8_t>(text[i]));
        if (i + static_cast<size_t>(len) > text.size()) break; // a cut-off last character
        const uint8_t code = UTF8ToFontChar(text.c_str() + i);
        if (code >= 32) result += CharWidth[code];
        i += static_cast<size_t>(len);
    }
    return result;
}

void TQXFont::SetColor(float r, float g, float b, float a) {
    Color = Color4f(r, g, b, a);
}
