// The start-up logo (logo.png): the word VELMORA set with a system font through
// fontconfig and FreeType, widely tracked, with a blue glow. Drawn additively on a quad
// eight times wider than high, so the picture is 1024 x 128 on black.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Image.h"

namespace assetgen {

namespace {

// Sets one word in a system font and turns it into a glowing picture. WriteLogo asks fontconfig
// for a font file, then has FreeType render each letter into a one-channel coverage mask. Two
// blurred copies of that mask, one broad and one tight, become the blue glow, and the mask itself
// then lays the letters over it. The mask must be finished before either blur runs, and FreeType
// is no longer needed from then on.
std::string FindFontFile(const char* pattern) {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    // Both substitution steps must precede the match, since they fill in the properties the
    // pattern leaves open. The match is the closest installed font, so it can be a different
    // family from the one requested.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcChar8* path = nullptr;
    // The returned string belongs to match, so it is copied into file before match is destroyed.
    // With no match, file stays empty and the caller reports it.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    return file;
}

// Separable Gaussian blur of a one-channel mask.
std::vector<float> Blur(const std::vector<float>& src, int w, int h, double sigma) {
    // Three sigmas on each side hold nearly all of the Gaussian: sigma 2.5 gives r = 8 and 17
    // weights, sigma 9 gives r = 27 and 55 weights.
    int r = static_cast<int>(std::ceil(sigma * 3));
    std::vector<double> k(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[i + r] = std::exp(-i * i / (2 * sigma * sigma));
    // Weights that sum to 1 keep a uniformly covered area at its own value.
    for (double& v : k)
        v /= sum;
    std::vector<float> tmp(src.size()), out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = 0;
            // Columns past the left or right edge repeat the edge pixel.
            for (int i = -r; i <= r; ++i)
                a += k[i + r] * src[y * w + std::clamp(x + i, 0, w - 1)];
            tmp[y * w + x] = static_cast<float>(a);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = 0;
            for (int i = -r; i <= r; ++i) {
                int yy = y + i;
                // Rows above or below the picture count as zero and the weights are not rescaled,
                // so values fall off towards the top and bottom.
                if (yy >= 0 && yy < h) a += k[i + r] * tmp[yy * w + x];
            }
            out[y * w + x] = static_cast<float>(a);
        }
    return out;
}

// Sets the word into mask (w x h coverage), widely tracked and centred: the first pass measures
// it, the second draws it.
void SetWord(FT_Face face, const std::string& text, int pixelSize, int w, int h, std::vector<float>& mask) {
    const int tracking = 38;
    int ink = 0;
    for (int pass = 0; pass < 2; ++pass) {
        int penX = pass == 0 ? 0 : (w - ink) / 2;
        int baseline = h / 2 + pixelSize * 36 / 100;
        for (size_t i = 0; i < text.size(); ++i) {
            if (FT_Load_Char(face, static_cast<FT_ULong>(text[i]), FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            if (pass == 1)
                for (unsigned row = 0; row < g->bitmap.rows; ++row)
                    for (unsigned col = 0; col < g->bitmap.width; ++col) {
                        int x = penX + g->bitmap_left + static_cast<int>(col);
                        int y = baseline - g->bitmap_top + static_cast<int>(row);
                        if (x < 0 || y < 0 || x >= w || y >= h) continue;
                        float v = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                        float& m = mask[static_cast<size_t>(y) * w + x];
                        m = std::max(m, v);
                    }
            penX += static_cast<int>(g->advance.x >> 6) + (i + 1 < text.size() ? tracking : 0);
        }
        ink = penX;
    }
}

// The word's coverage (w x h) in the bold system font; false with a message when there is none.
bool WordMask(const std::string& text, int w, int h, std::vector<float>& mask) {
    std::string fontFile = FindFontFile("DejaVu Sans:style=Bold");
    FT_Library lib;
    FT_Face face;
    if (fontFile.empty() || FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "velmora-assetgen: no font for the logo\n");
        return false;
    }
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "velmora-assetgen: cannot open font %s\n", fontFile.c_str());
        FT_Done_FreeType(lib);
        return false;
    }
    const int pixelSize = 72;
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    mask.assign(static_cast<size_t>(w) * h, 0);
    SetWord(face, text, pixelSize, w, h, mask);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

} // namespace

bool WriteLogo(const std::string& root) {
    const int W = 1024, H = 128;
    std::vector<float> mask;
    if (!WordMask("VELMORA", W, H, mask)) return false;
    std::vector<float> wide = Blur(mask, W, H, 9.0);
    std::vector<float> near = Blur(mask, W, H, 2.5);
    TImage img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            size_t i = static_cast<size_t>(y) * W + x;
            // The glow dies out before the border so the quad's edges never show.
            double fade =
                std::min(1.0, std::min(x, W - 1 - x) / 24.0) * std::min(1.0, std::min(y, H - 1 - y) / 12.0);
            double glow = (wide[i] * 1.3 + near[i] * 0.6) * fade;
            double shine = 0.85 + 0.15 * (1 - static_cast<double>(y) / H);
            TRgba c = Rgb(0.12 * glow, 0.45 * glow, 1.0 * glow);
            img.At(x, y) = Lerp(c, Rgb(0.88 * shine, 0.95 * shine, 1.0), mask[i]);
        }
    return SavePNG(img, root + "/textures/logo.png", false);
}

} // namespace assetgen
