// GLFont.cpp -- glyph quads, centred, scaled, rotated, clipped and wrapped text.
#include "engine/gl/GLFont.h"

#include "engine/gl/GLTable.h"
#include "engine/gl/qxGL.h"
#include "engine/math/qxMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Turns UTF-8 text into textured quads, with NextFontCode feeding one font code at a time to the
// loops that place glyphs. Draw and DrawC settle a whole-pixel start and a PenSpan, then DrawRow
// walks the text; the scaled and rotated forms change the modelview matrix first and draw at the
// origin, so PenSpan sees their transform. DrawList and DrawWrap run their own loops against a
// bounds rectangle. Glyph emits bare vertices, so it must run between glBegin and glEnd.
uint8_t NextFontCode(const std::string& text, size_t& i) {
    const size_t n = size_t(UTF8CharLength(uint8_t(text[i])));
    char buf[5] = {};
    for (size_t k = 0; k < n && i + k < text.size(); ++k)
        buf[k] = text[i + k];
    // May step past the end when the last character is cut short, so callers loop on i < size()
    // rather than on equality.
    i += n;
    return UTF8ToFontChar(buf);
}

TGLFont::TGLFont(const std::string& systemFontName, int32_t pointSize, int32_t textureSize,
                 const std::string& slotName) {
    TextureIndex = -1;
    if (Textures) {
        uint32_t options = Textures->Options;
        TColor3b transparent = Textures->TransparentColor;
        if (CreateFontBitmap(systemFontName, pointSize, textureSize, slotName) && TextureIndex >= 0 &&
            TextureIndex < Textures->Count) {
            TTexture& slot = Textures->Items[TextureIndex];
            slot.GLFormat = GL_RGBA;
            // A second font of the same system face reuses the slot: keep its GL name.
            if (slot.GLTexture == 0) GL.glGenTextures(1, &slot.GLTexture);
            Textures->Set3D(false, false);
            // GL uploads into the bound texture, so the slot is bound before Upload2D.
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
    // Cells run 16 to a row starting at the space, so c must be at least 32. Code 65 gives cc 33:
    // column 1, row 2.
    const int cc = c - 32;
    const float s = float(cc % 16) * CellWidth * texel + texel;
    const int row = cc / 16; // the glyph's row of cells
    const float t = float(row) * CellHeight * texel;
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

// Solves the clip limits for the pen position. With a 800 pixel wide orthographic view, a is
// 0.0025 and c is -1, so Hi is 2 / 0.0025 = 800 and Lo is -maxCw, before the slack.
TGLFont::TPenSpan TGLFont::PenSpan(const std::string& text, int y) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const TPenSpan unbounded{-inf, inf};
    if (text.size() <= LongText) return unbounded;
    GLdouble mv[16], pr[16];
    GL.glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    GL.glGetDoublev(GL_PROJECTION_MATRIX, pr);
    // Row r of projection x modelview (column-major) on the plane z = 0: a x + b y + c, a, b
    // and c being its columns 0, 1 and 3.
    double pm[16];
    MatrixProduct(pr, mv, pm);
    const double* a = pm;
    const double* b = pm + 4;
    const double* c = pm + 12;
    const double w = c[3];
    // If w changes with x or y, the limits are not linear in the pen position. The negated
    // comparison also rejects a NaN.
    if (a[3] != 0 || b[3] != 0 || !(w > 0) || !std::isfinite(w)) return unbounded;
    // A glyph that starts left of the window can still reach into it by its width, so Lo is moved
    // back by the widest one.
    int maxCw = 0;
    for (int8_t cw : CharWidth)
        maxCw = std::max<int>(maxCw, cw);
    const double y0 = y, y1 = y + std::max(CellHeight - 1, 0);
    TPenSpan span = unbounded;
    for (int r = 0; r < 2; ++r) {
        // Normalised device coordinate r of the glyph box at pen p: a p + [bLo, bHi] + c plus
        // up to a maxCw across; the clip volume is [-1, 1].
        const double ar = a[r] / w, cr = c[r] / w;
        const double bLo = std::min(b[r] * y0, b[r] * y1) / w, bHi = std::max(b[r] * y0, b[r] * y1) / w;
        if (!std::isfinite(ar) || !std::isfinite(cr) || !std::isfinite(bLo) || !std::isfinite(bHi))
            return unbounded;
        if (ar > 0) {
            span.Hi = std::min(span.Hi, (1 - cr - bLo) / ar);
            span.Lo = std::max(span.Lo, (-1 - cr - bHi) / ar - maxCw);
        } else if (ar < 0) {
            span.Hi = std::min(span.Hi, (-1 - cr - bHi) / ar);
            span.Lo = std::max(span.Lo, (1 - cr - bLo) / ar - maxCw);
        } else if (cr + bLo > 1 || cr + bHi < -1) {
            span.Hi = -inf; // the whole row lies beside the window
        }
    }
    // A pixel of slack against rounding on either side.
    span.Hi += 1;
    span.Lo -= 1;
    return span;
}

void TGLFont::DrawRow(const std::string& text, int32_t maxWidth, int px, int py, const TPenSpan& span) {
    // Past this pen position glyph corners would leave 32 bits; no window reaches that far.
    const double stop = std::min(span.Hi, double(INT32_MAX - 256));
    // Both sums are 64-bit so that a very long text cannot overflow them.
    int64_t total = 0, pen = px;
    GL.glBegin(GL_QUADS);
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = NextFontCode(text, i);
        if (c < 32) continue;
        const int cw = CharWidth[c];
        if (maxWidth > 0) {
            total += cw;
            // With maxWidth 20 and widths of 8, the third character brings total to 24 and ends
            // the row after two.
            if (total > maxWidth) break;
        }
        if (pen > stop) break;
        if (c > 32) Glyph(c, int(pen), py);
        pen += cw;
    }
    GL.glEnd();
}

void TGLFont::Draw(const std::string& text, int32_t maxWidth, float x, float y) {
    const int px = int(std::nearbyint(x)), py = int(std::nearbyint(y));
    DrawRow(text, maxWidth, px, py, PenSpan(text, py));
}

void TGLFont::DrawC(const std::string& text, int32_t maxWidth, float x, float y) {
    const float top = y - HalfHeight;
    const int py = int(std::nearbyint(top));
    // Only the row's height is needed here, so the span is known before the horizontal start is.
    const TPenSpan span = PenSpan(text, py);
    const double shown = span.Hi > span.Lo ? span.Hi - span.Lo : 0.0;
    float half;
    // An unbounded span is infinite and takes the full measurement below. A text of 3000 in a span
    // of 820 gets half = 410.
    if (shown < MaxTextWidth) {
        const int32_t width = TextWidth(text, int32_t(shown));
        half = float(std::min<double>(width, shown)) / 2.0f;
    } else {
        half = TextWidth(text) / 2.0f;
    }
    if (maxWidth > 0 && maxWidth / 2.0f < half) half = maxWidth / 2.0f;
    DrawRow(text, maxWidth, int(std::nearbyint(x - half)), py, span);
}

// Moving the origin to (x, y) makes the scale act about the anchor. maxWidth counts unscaled
// units: 100 at sx 2 covers 200.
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
    // Issued after the rotation, so it applies to the glyphs first, along the text's own axes; the
    // other order would skew them when sx and sy differ.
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
        const std::string& line = lines[i];
        for (size_t k = 0; k < line.size();) {
            const uint8_t c = NextFontCode(line, k);
            if (c <= 31) continue;
            int cw = CharWidth[c];
            if (x + cw > right) break;
            // A glyph starting left of the edge is skipped whole but still advances x. With Left
            // 0, scrollX 10 and widths of 8, the starts are -10, -2 and 6, and the third is the
            // first drawn.
            if (x >= bounds.Left) Glyph(c, x, y);
            x += cw;
        }
        y += LineHeight;
        // Tested after a row is done, so the first row appears even in bounds lower than one line.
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
        const std::string& line = lines[i];
        for (size_t k = 0; k < line.size();) {
            const uint8_t c = NextFontCode(line, k);
            if (c <= 31) continue;
            int cw = CharWidth[c];
            // The width is not tested again after wrapping, so a character wider than the bounds
            // still gets drawn, on a row of its own.
            if (x + cw > right) {
                y += LineHeight;
                x = bounds.Left;
                if (y + LineHeight > bottom) {
                    // The quad batch is still open on this early exit and has to be closed before
                    // returning.
                    GL.glEnd();
                    return;
                }
            }
            Glyph(c, x, y);
            x += cw;
        }
        // Runs for an empty line too, which leaves a blank row.
        y += LineHeight;
        if (y + LineHeight > bottom) break;
    }
    GL.glEnd();
}

void TGLFont::SetTexture() {
    if (Textures) Textures->SetTex(TextureIndex, false);
}
