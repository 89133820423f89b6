// ErrorScreen.cpp -- the error text as a picture made with the system's fonts, drawn with
// glDrawPixels.
#include "app/ErrorScreen.h"

#include "engine/gl/GLTable.h"
#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Shows an error message as a picture that fills the window: the text is wrapped and drawn on a
// bitmap, turned upside down for OpenGL and copied into the frame. Text is the message wanted now,
// while Picture keeps the last rendering with the text and size it was made for. DrawErrorScreen
// compares the two and calls MakePicture only when something differs, so repeated paints reuse the
// pixels. Setting a text draws nothing by itself; it appears at the next DrawErrorScreen.
std::string Text;

// The picture of the last size drawn, rows bottom to top as glDrawPixels takes them.
struct TPicture {
    std::string Text;
    int Width = 0, Height = 0;
    // Three bytes a pixel with no padding between rows: 100 x 50 pixels take 15000 bytes.
    std::vector<uint8_t> Rows;
} Picture;

constexpr TCanvasColor Background = RGBToColor(24, 32, 72);
constexpr TCanvasColor TitleColour = RGBToColor(255, 200, 90);
constexpr TCanvasColor TextColour = RGBToColor(255, 255, 255);
constexpr int Margin = 24;

// The text's lines, each broken at spaces to fit width pixels (a word longer than the width
// stands alone on its line).
std::vector<std::string> WrapLines(TBitmap& canvas, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= gives an empty text one empty line, and a text ending in a newline a last empty line,
    // so blank lines survive.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            size_t space = paragraph.find(' ', i);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(i, space - i);
            // Two spaces in a row yield an empty word, which keeps the gap inside a line; at the
            // start of a line such spaces vanish, since line is still empty.
            const std::string longer = line.empty() ? word : std::string(line).append(" ").append(word);
            if (!line.empty() && canvas.TextWidth(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            i = space + 1;
        }
        // The loop stores a line only when the next word overflows it, so the paragraph's last
        // line is added here.
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void MakePicture(int width, int height) {
    TBitmap canvas(width, height);
    canvas.Brush.Color = Background;
    canvas.FillRect({0, 0, width, height});
    canvas.Brush.Clear = true;
    const TCanvasRect all{0, 0, width, height};
    int y = Margin;
    canvas.Font.Size = 16;
    canvas.Font.Color = TitleColour;
    canvas.TextRect(all, Margin, y, "Velmora cannot start");
    // One and a half title lines, measured while the title's font size is still set: a height of
    // 20 moves y by 30.
    y += canvas.TextHeight("Velmora") * 3 / 2;
    // The size must change before WrapLines runs, because wrapping measures words in the canvas's
    // current font.
    canvas.Font.Size = 11;
    canvas.Font.Color = TextColour;
    // At least 1, so that y advances even if the font reports no height.
    const int lineHeight = std::max(canvas.TextHeight("Velmora"), 1);
    for (const std::string& line : WrapLines(canvas, Text, width - 2 * Margin)) {
        canvas.TextRect(all, Margin, y, line);
        y += lineHeight;
    }
    y += lineHeight;
    canvas.TextRect(all, Margin, y, "Close the window to quit.");

    Picture.Text = Text;
    Picture.Width = width;
    Picture.Height = height;
    const size_t row = size_t(width) * 3;
    Picture.Rows.resize(row * height);
    // The canvas's top row goes last: with height 3, rows 0, 1, 2 land at 2, 1, 0.
    for (int r = 0; r < height; ++r)
        std::memcpy(&Picture.Rows[size_t(height - 1 - r) * row], canvas.Pixels() + size_t(r) * row, row);
}
} // namespace

void SetErrorScreenText(const std::string& text) {
    Text = text;
    if (text.empty()) Picture = TPicture{};
}

const std::string& ErrorScreenText() {
    return Text;
}

bool DrawErrorScreen(int width, int height) {
    if (Text.empty() || width <= 0 || height <= 0) return false;
    if (Picture.Text != Text || Picture.Width != width || Picture.Height != height)
        MakePicture(width, height);
    GL.glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Pixel-store settings are client state, which glPushAttrib does not save.
    GL.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    for (GLenum cap : {GL_TEXTURE_2D, GL_TEXTURE_3D, GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST,
                       GL_FOG, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST})
        GL.glDisable(cap);
    GL.glViewport(0, 0, width, height);
    GL.glMatrixMode(GL_PROJECTION);
    // glPushAttrib saves the matrix mode but not the matrices, so both are pushed by hand.
    GL.glPushMatrix();
    GL.glLoadIdentity();
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glPushMatrix();
    GL.glLoadIdentity();
    // Rows are packed tightly. With the default alignment of 4, a row 101 pixels wide (303 bytes)
    // would be read as 304, slanting the picture and running past the buffer.
    GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // With both matrices at identity, (-1, -1) is the viewport's lower left corner, where the
    // bottom row belongs.
    GL.glRasterPos2f(-1, -1);
    GL.glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, Picture.Rows.data());
    GL.glPopMatrix();
    GL.glMatrixMode(GL_PROJECTION);
    GL.glPopMatrix();
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glPopClientAttrib();
    GL.glPopAttrib();
    return true;
}
