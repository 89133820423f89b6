// Ship skins named by the ship models: skin0.png (flagship), skin1.png (escort) and the
// shared nozzle picture engine.png. The skin layout matches the models' atlas: the left
// half is the hull seen from above (nose at the top), the right half seen from the side.
#include <cmath>
#include <cstdint>

#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

struct TSkinStyle {
    TRgba Metal, Dark, Stripe, Light;
    uint64_t Seed;
};

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

TImage Skin(const TSkinStyle& s) {
    TNoise3 n(s.Seed);
    const int size = 512;
    TImage img(size, size);
    img.Fill([&](double u, double v) {
        bool side = u >= 0.5;
        double lu = side ? (u - 0.5) * 2 : u * 2;
        // Plates: rows along the length, each row split at its own places.
        int row = static_cast<int>(v * 24);
        double rowFrac = v * 24 - row;
        double cols = side ? 5 : 6;
        double shift = (Hash(row, 7, static_cast<uint32_t>(s.Seed)) % 100) / 100.0;
        double cu = lu * cols + shift;
        int col = static_cast<int>(std::floor(cu));
        double colFrac = cu - col;
        uint32_t h = Hash(col, row, static_cast<uint32_t>(s.Seed));
        TRgba c = Scale(s.Metal, 0.86 + 0.14 * ((h & 255) / 255.0));
        double grime = n.Fbm(TVec3{u * 9, v * 9, 0.5}, 5);
        c = Lerp(c, s.Dark, 0.25 * SmoothStep(0.0, 0.6, grime));
        // Panel seams (in pixels from the plate edge) and rivets.
        double seamPx = std::min(std::min(rowFrac, 1 - rowFrac) * size / 24.0,
                                 std::min(colFrac, 1 - colFrac) * size / 2 / cols);
        c = Lerp(c, s.Dark, 0.7 * (1 - SmoothStep(0.6, 1.6, seamPx)));
        double rx = std::fmod(lu * 64, 1.0) - 0.5, ry = rowFrac - 0.12;
        if (std::fabs(ry) < 0.05 && rx * rx < 0.02) c = Lerp(c, s.Light, 0.25);
        // Some plates carry a darker, recessed panel.
        if ((h >> 8) % 5 == 0 && colFrac > 0.15 && colFrac < 0.85 && rowFrac > 0.2 && rowFrac < 0.8)
            c = Lerp(c, s.Dark, 0.35);
        if (!side) {
            // Twin stripes down the spine and a band near the nose.
            double d = std::fabs(u - 0.25);
            if (d > 0.012 && d < 0.03) c = Lerp(c, s.Stripe, 0.85);
            if (v > 0.16 && v < 0.19) c = Lerp(c, s.Stripe, 0.7);
        } else {
            // A row of lit windows along the side and a coloured waterline.
            double wx = std::fmod(v * 60, 1.0);
            if (std::fabs(lu - 0.58) < 0.025 && wx > 0.3 && wx < 0.7 && v > 0.2 && v < 0.8)
                c = Lerp(c, s.Light, 0.9);
            if (lu > 0.36 && lu < 0.42) c = Lerp(c, s.Stripe, 0.8);
        }
        c.a = 1;
        return c;
    });
    return img;
}

TImage EngineGlow() {
    return Supersample(128, [](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        TRgba c = Ramp({Rgb(1, 1, 1), Rgb(0.6, 0.95, 1.0), Rgb(0.2, 0.55, 1.0), Rgb(0.05, 0.12, 0.35)},
                       std::min(1.0, r));
        double ring = std::exp(-std::pow((r - 0.62) / 0.05, 2));
        c = Lerp(c, Rgb(0.85, 0.97, 1.0), ring * 0.5);
        c.a = 1;
        return c;
    });
}

} // namespace

bool WriteShipSkins(const std::string& root) {
    std::string t = root + "/textures/";
    TSkinStyle flagship{Rgb(0.78, 0.8, 0.84), Rgb(0.25, 0.27, 0.32), Rgb(0.1, 0.75, 0.85),
                        Rgb(1.0, 0.95, 0.7), 41};
    TSkinStyle escort{Rgb(0.55, 0.57, 0.6), Rgb(0.18, 0.18, 0.2), Rgb(0.95, 0.5, 0.1), Rgb(1.0, 0.9, 0.6),
                      42};
    bool ok = SavePNG(Skin(flagship), t + "skin0.png", false);
    ok = SavePNG(Skin(escort), t + "skin1.png", false) && ok;
    ok = SavePNG(EngineGlow(), t + "engine.png", false) && ok;
    return ok;
}

} // namespace assetgen
