// BitmapFont.cpp -- the font without drawing.
#include "engine/graph/BitmapFont.h"

// Gives the font its name and empty bodies for the drawing and texture calls, so none of them
// needs a GL context. The bounds handed to DrawList and DrawWrap come back unchanged.
TBitmapFont::TBitmapFont(const std::string& name) {
    Name = name;
}

void TBitmapFont::Draw(const std::string&, int32_t, float, float) {}
void TBitmapFont::DrawC(const std::string&, int32_t, float, float) {}
void TBitmapFont::DrawCScale(const std::string&, int32_t, float, float, float, float) {}
void TBitmapFont::DrawCRotate(const std::string&, int32_t, float, float, float, float, float) {}
void TBitmapFont::DrawScale(const std::string&, int32_t, float, float, float, float) {}
void TBitmapFont::DrawList(TTextBounds&, const std::vector<std::string>&, int32_t, int32_t) {}
void TBitmapFont::DrawWrap(TTextBounds&, const std::vector<std::string>&, int32_t) {}
void TBitmapFont::SetTexture() {}
