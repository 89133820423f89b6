// The three sky pictures (back0..back2.png): nebulae over star fields. The scene puts
// one picture on the four sides of a cube and back0 on its top and bottom, so every
// picture tiles left to right (the nebula is sampled around a cylinder) and all of them
// fade to the same faint floor along their edges, where the top and bottom faces meet
// the sides.
#include <cmath>

#include "engine/types/qxTypes.h"
#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr int SkySize = 1024;
constexpr double TwoPi = 6.283185307179586;
const TRgba Floor = Rgb(0.012, 0.014, 0.03);

struct TSkyStyle {
    TRgba Deep, Mid, Bright, Dust;
    double Strength;
    uint64_t Seed;
};

// Gaussian star of radius sigma (pixels) centred at (cx, cy), added to the picture.
void AddStar(TImage& img, double cx, double cy, double sigma, TRgba c, bool glint) {
    int r = static_cast<int>(std::ceil(sigma * 3 + (glint ? 8 : 0)));
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y)
        for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double v = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
            if (glint) {
                double spike = std::exp(-std::fabs(dx) / 0.6) * std::exp(-std::fabs(dy) / 4.0) +
                               std::exp(-std::fabs(dy) / 0.6) * std::exp(-std::fabs(dx) / 4.0);
                v += 0.35 * spike;
            }
            img.AddAt(x, y, c, v);
        }
}

TImage MakeSky(const TSkyStyle& s, bool fadeSides) {
    TNoise3 n(s.Seed);
    // The nebula is smooth: it is computed at half size and enlarged; the stars are
    // drawn at full size afterwards.
    TImage gasImg(SkySize / 2, SkySize / 2);
    gasImg.Fill([&](double u, double v) {
        double a = TwoPi * u;
        // Each face shows the whole picture, so its width is the whole circumference: the
        // height gets the same scale.
        const double radius = 0.7;
        TVec3 p{std::cos(a) * radius, std::sin(a) * radius, (v - 0.5) * TwoPi * radius};
        if (fadeSides) p = TVec3{(u - 0.5) * 2.2, (v - 0.5) * 2.2, 0.37};
        TVec3 q{n.Fbm(p * 1.1 + TVec3{1, 2, 3}, 4), n.Fbm(p * 1.1 + TVec3{7, 3, 5}, 4),
                n.Fbm(p * 1.1 + TVec3{4, 9, 1}, 4)};
        TVec3 w = p + q * 1.4;
        double gas = n.Fbm(w * 1.3, 7) * 0.5 + 0.5;
        double fil = std::pow(n.Ridged(w * 2.2 + TVec3{5, 5, 5}, 5), 3.0);
        double dust = SmoothStep(0.1, 0.45, n.Fbm(w * 2.7 + TVec3{13, 1, 8}, 6));
        double window = SmoothStep(0.0, 0.35, v) * SmoothStep(1.0, 0.65, v);
        if (fadeSides) window *= SmoothStep(0.0, 0.3, u) * SmoothStep(1.0, 0.7, u);
        double body = SmoothStep(0.3, 0.85, gas) * window;
        TRgba c = Ramp({s.Deep, s.Mid, s.Bright}, Clamp01(gas * 0.7 + fil * 0.6));
        double level = s.Strength * (body * (0.5 + 0.8 * fil)) * (1 - 0.75 * dust);
        TRgba out = Add(Floor, Scale(c, level));
        out = Add(out, Scale(s.Dust, 0.25 * window * gas * (1 - dust)));
        out.a = 1;
        return out;
    });
    TImage img(SkySize, SkySize);
    img.Fill([&](double u, double v) { return gasImg.Sample(u * gasImg.Width(), v * gasImg.Height()); });
    // Stars stay clear of the edges so that the faces join on the common floor.
    RandSeed(s.Seed * 7 + 1);
    const int margin = 10;
    for (int i = 0; i < 5000; ++i) {
        double x = margin + RandomReal() * (SkySize - 2 * margin);
        double y = margin + RandomReal() * (SkySize - 2 * margin);
        double m = std::pow(RandomReal(), 7.0);
        double t = RandomReal();
        TRgba col = t < 0.25 ? Rgb(0.7, 0.8, 1.0) : (t < 0.8 ? Rgb(1.0, 0.97, 0.92) : Rgb(1.0, 0.8, 0.6));
        double sigma = 0.45 + 0.9 * m;
        double bright = 0.12 + 1.3 * m;
        AddStar(img, x, y, sigma, Scale(col, bright), m > 0.35);
    }
    return img;
}

} // namespace

bool WriteSkies(const std::string& root) {
    const TSkyStyle styles[3] = {
        {Rgb(0.12, 0.08, 0.35), Rgb(0.35, 0.25, 0.8), Rgb(0.75, 0.7, 1.0), Rgb(0.05, 0.06, 0.15), 0.9, 501},
        {Rgb(0.35, 0.05, 0.12), Rgb(0.85, 0.3, 0.3), Rgb(1.0, 0.75, 0.5), Rgb(0.14, 0.05, 0.06), 0.9, 502},
        {Rgb(0.03, 0.2, 0.22), Rgb(0.1, 0.6, 0.55), Rgb(0.6, 1.0, 0.85), Rgb(0.04, 0.1, 0.1), 0.85, 503},
    };
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        TImage img = MakeSky(styles[i], i == 0);
        ok = SavePNG(img, root + "/textures/back" + std::to_string(i) + ".png", false) && ok;
    }
    return ok;
}

} // namespace assetgen
