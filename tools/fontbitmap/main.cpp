// velmora-fontbitmap: renders a font bitmap with the engine's builder and writes its colour
// channels (white glyphs on black) to a PNG, optionally enlarged with the cell grid drawn in.
//   velmora-fontbitmap out.png [font name] [points] [texture size] [zoom]
#include "engine/graph/qxGraph.h"
#include "tools/pngwriter/PNGWriter.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

// out := text read as a whole number of at least min, the whole of it; otherwise a message on
// stderr and false.
bool ParseArgument(const char* what, const char* text, int min, int& out) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, out);
    if (error == std::errc() && stop == end && out >= min) return true;
    if (error == std::errc::result_out_of_range && stop == end)
        std::fprintf(stderr, "velmora-fontbitmap: %s \"%s\" is out of range\n", what, text);
    else
        std::fprintf(stderr, "velmora-fontbitmap: %s \"%s\" is not a whole number of at least %d\n", what,
                     text, min);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 6) {
        std::fprintf(stderr, "usage: %s out.png [font name] [points] [texture size] [zoom]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string name = argc > 2 ? argv[2] : "Arial";
    int points = 9, size = 256, zoom = 1;
    if ((argc > 3 && !ParseArgument("points", argv[3], 1, points)) ||
        (argc > 4 && !ParseArgument("texture size", argv[4], 1, size)) ||
        (argc > 5 && !ParseArgument("zoom", argv[5], 1, zoom)))
        return 2;

    TTextureSet set;
    GraphTextures = &set;
    TBitmapFont font;
    const bool ok = font.CreateFontBitmap(name, points, size);
    GraphTextures = nullptr;
    if (!ok) {
        std::fprintf(stderr, "%s\n", LastErrorText().c_str());
        return 1;
    }
    const TTexture& t = set.Items[font.TextureIndex];
    const int w = t.Width * zoom, h = t.Height * zoom;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x / zoom, sy = y / zoom;
            const uint8_t* p = &t.Data[(static_cast<size_t>(sy) * t.Width + sx) * t.BytesPerPixel];
            uint8_t* q = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            // Enlarged pictures show the cell grid (dark red) where the glyph leaves it dark.
            const bool gridLine =
                zoom > 1 && (x % (font.CellWidth * zoom) == 0 || y % (font.CellHeight * zoom) == 0);
            if (gridLine && p[0] < 64) {
                q[0] = 110;
                q[1] = 0;
                q[2] = 0;
            }
        }
    if (!WritePNG(out, w, h, rgb)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, cells %dx%d, line height %d\n", out.c_str(), t.Width, t.Height, font.CellWidth,
                font.CellHeight, font.LineHeight);
    return 0;
}
