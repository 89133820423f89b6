// Bitmap.h -- the bitmap drawing surface: a 24-bit bitmap with pen, brush and a system font
// chosen by name, point size and colour (fontconfig picks the face, FreeType rasterises at
// 96 dpi).
#pragma once

#include "platform/canvas/CanvasTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCanvasFace;

// Not copyable. Pixels outside the bitmap are never touched; reads outside give clBlack.
class TBitmap {
  public:
    TCanvasPen Pen;
    TCanvasBrush Brush;
    TCanvasFont Font;

    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // New size, every pixel white. Negative sizes count as 0.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills r with the brush colour.
    void FillRect(const TCanvasRect& r);
    // Fills r with the brush colour (unless the brush is clear) and outlines it with the pen.
    void Rectangle(const TCanvasRect& r);
    // Width (sum of advances) and height (ascent + descent) of UTF-8 text in the current font;
    // 0 when no font is usable.
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    // Draws UTF-8 text with its top-left at (x, y), clipped to clip, in the font colour over
    // the brush (unless the brush is clear). Antialiased coverage blends into the bitmap.
    void TextRect(const TCanvasRect& clip, int x, int y, const std::string& text);

    TCanvasColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TCanvasColor c);
    // The pixels as R, G, B bytes, rows top to bottom.
    const uint8_t* Pixels() const { return pixels_.data(); }
    uint8_t* Pixels() { return pixels_.data(); }

    // Writes an uncompressed 24-bit Windows bitmap. False when the file cannot be written.
    bool SaveToFile(const std::string& fileName) const;
    // Reads a Windows bitmap file: 1, 2, 4 or 8 bits per pixel with a palette (uncompressed,
    // RLE8 or RLE4), 16, 24 or 32 bits direct or with bit-field masks. False, with the bitmap
    // unchanged, for a file that cannot be read, is of another kind, is cut short or names a
    // colour its palette lacks, for run-length data too short to describe the whole picture
    // (over 128 pixels a byte), and for a picture wider or taller than maxSide or of more than
    // maxPixels pixels; sizes are refused before anything of that size is allocated.
    bool LoadFromFile(const std::string& fileName, int maxSide, uint64_t maxPixels);

    // "" while the current font is usable; otherwise why no face could be loaded.
    const std::string& FontError();
    // The file of the face the current font resolves to ("" when none).
    std::string FontFile();

  private:
    TCanvasFace* CurrentFace();
    void BlendPixel(int x, int y, TCanvasColor c, unsigned coverage);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::unique_ptr<TCanvasFace> face_;
    std::string faceKeyName_;
    int faceKeySize_ = -1;
    std::string fontError_;
};

// Makes the canvas resolve fonts with the given fontconfig configuration file instead of the
// system's ("" goes back to the system's). For tests of machines without fonts.
void CanvasUseFontConfigFile(const std::string& configFile);
