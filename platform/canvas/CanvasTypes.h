// CanvasTypes.h -- what the bitmap drawing surface draws with: colours, rectangles, the pen,
// the brush and the font.
#pragma once

#include <cstdint>
#include <string>

// A colour as 0x00BBGGRR.
using TCanvasColor = uint32_t;
constexpr TCanvasColor clBlack = 0x000000;
constexpr TCanvasColor clWhite = 0xFFFFFF;

constexpr TCanvasColor RGBToColor(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<TCanvasColor>(r) | (static_cast<TCanvasColor>(g) << 8) |
           (static_cast<TCanvasColor>(b) << 16);
}
constexpr uint8_t ColorRed(TCanvasColor c) {
    return static_cast<uint8_t>(c);
}
constexpr uint8_t ColorGreen(TCanvasColor c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t ColorBlue(TCanvasColor c) {
    return static_cast<uint8_t>(c >> 16);
}

// Left and top inside, right and bottom outside.
struct TCanvasRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TCanvasPen {
    TCanvasColor Color = clBlack;
};

struct TCanvasBrush {
    TCanvasColor Color = clWhite;
    bool Clear = false; // text is drawn without a background
};

struct TCanvasFont {
    std::string Name = "sans-serif";
    int Size = 10; // points; pixels = points * 96 / 72
    TCanvasColor Color = clBlack;
};
