// GLFont.cpp -- glyph quads, centred, scaled, rotated, clipped and wrapped text.
#include "engine/gl/GLFont.h"

#include "engine/gl/GLTable.h"
#include "engine/gl/qxGL.h"

#include <cmath>

namespace {
// Hands each font code of text to f in order until f returns false; takes nothing from the heap.
template <typename F> void EachFontCode(const std::string& text, F f) {
    size_t i = 0;
    while (i < text.size()) {
        size_t n = size_t(UTF8CharLength(uint8_t(text[i])));
        char buf[5] = {};
        for (size_t k = 0; k < n && i + k < text.size(); ++k)
            buf[k] = text[i + k];
        if (!f(UTF8ToFontChar(buf))) return;
        i += n;
    }
}
} // namespace

std::vector<uint8_t> FontCodes(const std::string& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    EachFontCode(text, [&out](uint8_t c) {
        out.push_back(c);
        return true;
    });
    return out;
}

TGLFont::TGLFont(const std::string& systemFontName, int32_t pointSize, int32_t textureSize) {
    TextureIndex = -1;
    if (Textures) {
        uint32_t options = Textures->Options;
        TColor3b transparent = Textures->TransparentColor;
        if (CreateFontBitmap(systemFontName, pointSize, textureSize) && TextureIndex >= 0 &&
            TextureIndex < Textures->Count) {
            TTexture& slot = Textures->Items[TextureIndex];
            slot.GLFormat = GL_RGBA;
            // A second font of the same system face reuses the slot: keep its GL name.
            if (slot.GLTexture == 0) GL.glGenTextures(1, &slot.GLTexture);
            Textures->Set3D(false, false);
            Textures->SetTex(TextureIndex, true);
            Textures->Upload2D(slot);
        } else {
            TextureIndex = -1;
        }
        Textures->Options = options;
        Textures->TransparentColor = transparent;
    }
    SetColor(1, 1, 1, 1);
}

void TGLFont::Glyph(uint8_t c, int x, int y) const {
    const float texel = TextureSize ? 1.0f / TextureSize : 0.0f;
    const int cc = c - 32;
    const float s = float(cc % 16) * CellWidth * texel + texel;
    const float t = float(cc / 16) * CellHeight * texel;
    const int cw = CharWidth[c];
    const float dt = float(CellHeight - 1) * texel;
    const float ds = float(cw) * texel;
    GL.glTexCoord2f(s, t);
    GL.glVertex2i(x, y);
    GL.glTexCoord2f(s, t + dt);
    GL.glVertex2i(x, y + CellHeight - 1);
    GL.glTexCoord2f(s + ds, t + dt);
    GL.glVertex2i(x + cw, y + CellHeight - 1);
    GL.glTexCoord2f(s + ds, t);
    GL.glVertex2i(x + cw, y);
}

void TGLFont::Draw(const std::string& text, int32_t maxWidth, float x, float y) {
    int total = 0;
    int px = int(std::nearbyint(x)), py = int(std::nearbyint(y));
    GL.glBegin(GL_QUADS);
    EachFontCode(text, [&](uint8_t c) {
        if (c < 32) return true;
        int cw = CharWidth[c];
        if (maxWidth > 0) {
            total += cw;
            if (total > maxWidth) return false;
        }
        if (c > 32) Glyph(c, px, py);
        px += cw;
        return true;
    });
    GL.glEnd();
}

void TGLFont::DrawC(const std::string& text, int32_t maxWidth, float x, float y) {
    float half = TextWidth(text) / 2.0f;
    if (maxWidth > 0 && maxWidth / 2.0f < half) half = maxWidth / 2.0f;
    Draw(text, maxWidth, x - half, y - HalfHeight);
}

void TGLFont::DrawCScale(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy) {
    GL.glPushMatrix();
    GL.glTranslatef(x, y, 0);
    GL.glScalef(sx, sy, 1);
    DrawC(text, maxWidth, 0, 0);
    GL.glPopMatrix();
}

void TGLFont::DrawCRotate(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy,
                          float angle) {
    GL.glPushMatrix();
    GL.glTranslatef(x, y, 0);
    GL.glRotatef(angle, 0, 0, 1);
    GL.glScalef(sx, sy, 1);
    DrawC(text, maxWidth, 0, 0);
    GL.glPopMatrix();
}

void TGLFont::DrawScale(const std::string& text, int32_t maxWidth, float x, float y, float sx, float sy) {
    GL.glPushMatrix();
    GL.glTranslatef(x, y, 0);
    GL.glScalef(sx, sy, 1);
    Draw(text, maxWidth, 0, 0);
    GL.glPopMatrix();
}

void TGLFont::DrawList(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t scrollX,
                       int32_t firstLine) {
    const int right = bounds.Left + bounds.Width, bottom = bounds.Top + bounds.Height;
    int y = bounds.Top;
    GL.glBegin(GL_QUADS);
    for (size_t i = size_t(std::max(firstLine, 0)); i < lines.size(); ++i) {
        int x = bounds.Left - scrollX;
        for (uint8_t c : FontCodes(lines[i])) {
            if (c <= 31) continue;
            int cw = CharWidth[c];
            if (x + cw > right) break;
            if (x >= bounds.Left) Glyph(c, x, y);
            x += cw;
        }
        y += LineHeight;
        if (y + LineHeight > bottom) break;
    }
    GL.glEnd();
}

void TGLFont::DrawWrap(TTextBounds& bounds, const std::vector<std::string>& lines, int32_t firstLine) {
    const int right = bounds.Left + bounds.Width, bottom = bounds.Top + bounds.Height;
    int y = bounds.Top;
    GL.glBegin(GL_QUADS);
    for (size_t i = size_t(std::max(firstLine, 0)); i < lines.size(); ++i) {
        int x = bounds.Left;
        for (uint8_t c : FontCodes(lines[i])) {
            if (c <= 31) continue;
            int cw = CharWidth[c];
            if (x + cw > right) {
                y += LineHeight;
                x = bounds.Left;
                if (y + LineHeight > bottom) {
                    GL.glEnd();
                    return;
                }
            }
            Glyph(c, x, y);
            x += cw;
        }
        y += LineHeight;
        if (y + LineHeight > bottom) break;
    }
    GL.glEnd();
}

void TGLFont::SetTexture() {
    if (Textures) Textures->SetTex(TextureIndex, false);
}
