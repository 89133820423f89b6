// BitmapFont.h -- TBitmapFont: a font that builds its bitmap and measures text but draws nothing,
// for tools and tests that need the glyph fields without a GL context.
#pragma once

#include "engine/graph/QXFont.h"

class TBitmapFont : public TQXFont {
  public:
    TBitmapFont() = default;
    // A font registered under name, as the engine's font list holds it.
    explicit TBitmapFont(const std::string& name);

    // Every drawing operation does nothing.
    void Draw(const std::string& text, int32_t maxWidth, float x, float y) override;
    void DrawC(const std::string& text, int32_t maxWidth, float x, float y) override;
    void DrawCScale(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy) override;
    void DrawCRotate(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy,
                     float angle) override;
    void DrawScale(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy) override;
    void DrawList(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t scrollX,
                  int32_t firstLine) override;
    void DrawWrap(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t firstLine) override;
    void SetTexture() override;
};
