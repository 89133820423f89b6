// The application icon (icons/hicolor/<N>x<N>/apps/velmora.png, N = 16 ... 256): the flagship
// seen from above, climbing to the upper right across a dark disc with a light rim, on a
// transparent ground. Small sizes are drawn, not shrunk: a larger ship, a rim at least one pixel
// wide, crisper edges and no detail that would smear into grey.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/types/Utf8Path.h"
#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

// The flagship from above, nose up (y down, nose at y = -1): swept wings with a cut-back
// trailing edge, and the fuselage running down the middle to the engine block at the tail.
const double Hull[] = {0,    -1.0,  0.66, 0.44,  0.6,  0.56, 0.22, 0.42,  0.15,
                       0.58, -0.15, 0.58, -0.22, 0.42, -0.6, 0.56, -0.66, 0.44};
constexpr int HullCorners = 9;
const double Body[] = {0, -1.0, 0.17, -0.05, 0.15, 0.58, -0.15, 0.58, -0.17, -0.05};
constexpr int BodyCorners = 5;

struct TIconStyle {
    double Px;         // one pixel in [-1, 1] units
    double DiscRadius; // outer edge of the rim
    double RimWidth;
    double ShipScale;
    bool Stripe;     // the cyan spine
    bool Stars;      // faint stars inside the disc
    bool Canopy;     // the dark canopy near the nose
    double Contrast; // steepness applied to edge coverage (1: plain anti-aliasing)
};

TIconStyle StyleFor(int size) {
    TIconStyle s;
    s.Px = 2.0 / size;
    s.DiscRadius = std::min(0.97, 1 - 0.5 * s.Px);
    s.RimWidth = std::max(0.05, 1.2 * s.Px);
    s.ShipScale = size <= 16 ? 0.84 : size <= 32 ? 0.8 : 0.74;
    s.Stripe = size >= 48;
    s.Stars = size >= 128;
    s.Canopy = size >= 64;
    s.Contrast = size <= 16 ? 1.8 : size <= 32 ? 1.4 : 1.0;
    return s;
}

// A point of the icon in the ship's frame: the nose points up and to the right at 45 degrees,
// and the ship's middle sits a little below the icon's centre so the nose has room.
void ToShip(double x, double y, double scale, double& sx, double& sy) {
    const double c = std::sqrt(0.5);
    x += 0.02;
    y -= 0.02;
    // Turn by 45 degrees clockwise so the ship's "up" (-y) points to the upper right.
    sx = (x * c + y * c) / scale;
    sy = (-x * c + y * c) / scale + 0.2;
}

// Sharper edges for small sizes: coverage pushed away from one half.
double Sharpen(double coverage, double contrast) {
    return std::clamp((coverage - 0.5) * contrast + 0.5, 0.0, 1.0);
}

double Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>(h ^ (h >> 16)) / 4294967296.0;
}

// Premultiplied "over": layer c with coverage a on top of dst.
void Over(TRgba& dst, TRgba c, double a) {
    dst.r = static_cast<float>(c.r * a + dst.r * (1 - a));
    dst.g = static_cast<float>(c.g * a + dst.g * (1 - a));
    dst.b = static_cast<float>(c.b * a + dst.b * (1 - a));
    dst.a = static_cast<float>(a + dst.a * (1 - a));
}

// How much of a pixel each layer covers, from ss x ss samples; the disc, its inside and the hull
// sharpened for the size.
struct TCoverage {
    double Disc = 0, Inner = 0, Hull = 0, Body = 0, Light = 0, Stripe = 0, Canopy = 0;
};

TCoverage CoverageAt(const TIconStyle& st, int size, int ss, int px, int py) {
    TCoverage c;
    for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
            double x = (px + (sx + 0.5) / ss) / size * 2 - 1;
            double y = (py + (sy + 0.5) / ss) / size * 2 - 1;
            double r = std::sqrt(x * x + y * y);
            if (r < st.DiscRadius) c.Disc += 1;
            if (r < st.DiscRadius - st.RimWidth) c.Inner += 1;
            double hx, hy;
            ToShip(x, y, st.ShipScale, hx, hy);
            if (!InsidePolygon(hx, hy, Hull, HullCorners)) continue;
            c.Hull += 1;
            if (InsidePolygon(hx, hy, Body, BodyCorners))
                c.Body += 1;
            else if (hx < 0)
                c.Light += 1; // the port wing, facing the light from the upper left
            if (st.Stripe && std::fabs(hx) < std::max(0.05, 0.9 * st.Px / st.ShipScale) && hy > -0.8 &&
                hy < 0.44)
                c.Stripe += 1;
            if (st.Canopy && hx * hx / 0.0064 + (hy + 0.42) * (hy + 0.42) / 0.04 < 1) c.Canopy += 1;
        }
    const double n = ss * ss;
    c.Disc = Sharpen(c.Disc / n, st.Contrast);
    c.Inner = Sharpen(c.Inner / n, st.Contrast);
    c.Hull = Sharpen(c.Hull / n, st.Contrast);
    c.Light /= n;
    c.Body /= n;
    c.Stripe /= n;
    c.Canopy /= n;
    return c;
}

// Deep space at (x, y): violet at the upper left, near black at the lower right, with faint
// stars at the larger sizes.
TRgba SpaceAt(const TIconStyle& st, double x, double y) {
    double t = std::clamp(0.5 + (x + y) * 0.35, 0.0, 1.0);
    TRgba space = Lerp(Rgb(0.16, 0.12, 0.36), Rgb(0.03, 0.04, 0.12), t);
    if (!st.Stars) return space;
    // Sparse faint stars: a cell of 1/12 of the icon holds at most one, a soft dot placed and
    // dimmed by the cell's hash (the same sky at every size).
    const double cell = 2.0 / 12;
    int cx = static_cast<int>(std::floor((x + 1) / cell));
    int cy = static_cast<int>(std::floor((y + 1) / cell));
    if (Hash(cx, cy) < 0.45) {
        double ox = (cx + 0.2 + 0.6 * Hash(cy, cx)) * cell - 1;
        double oy = (cy + 0.2 + 0.6 * Hash(cx + 5, cy + 9)) * cell - 1;
        double d2 = ((x - ox) * (x - ox) + (y - oy) * (y - oy)) / (st.Px * st.Px);
        double b = (0.3 + 0.6 * Hash(cx + 7, cy + 3)) * std::exp(-d2 / 0.8);
        space = Lerp(space, Rgb(0.9, 0.93, 1.0), std::min(1.0, b));
    }
    return space;
}

// The layers over one another, premultiplied: rim, space, engine flare, hull.
TRgba ComposePixel(const TIconStyle& st, const TCoverage& c, double x, double y) {
    TRgba out = Rgb(0, 0, 0, 0);
    // The rim: the whole disc in the rim's colour, the inside painted over it.
    Over(out, Rgb(0.62, 0.84, 1.0), c.Disc);
    Over(out, SpaceAt(st, x, y), c.Inner);
    // The engine flare behind the tail, kept inside the rim.
    double tx, ty;
    ToShip(x, y, st.ShipScale, tx, ty);
    double flare = std::exp(-(tx * tx / 0.02 + (ty - 0.56) * (ty - 0.56) / 0.03)) * c.Inner;
    Over(out, Rgb(0.45, 0.9, 1.0), std::min(1.0, flare * 1.1));
    // The hull in three tones (shaded wing, lit wing, bright fuselage), so it reads as a ship
    // and not a flat arrow even at 16 px.
    Over(out, Rgb(0.5, 0.56, 0.68), c.Hull);
    Over(out, Rgb(0.76, 0.81, 0.9), std::min(c.Light, c.Hull));
    Over(out, Rgb(0.97, 0.98, 1.0), std::min(c.Body, c.Hull));
    Over(out, Rgb(0.2, 0.85, 0.95), c.Stripe);
    Over(out, Rgb(0.06, 0.2, 0.32), c.Canopy);
    return out;
}

constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

std::string IconFile(const std::string& root, int size) {
    const std::string n = std::to_string(size);
    std::string path = root;
    path.append("/icons/hicolor/").append(n).append("x").append(n).append("/apps/velmora.png");
    return path;
}

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

TImage DrawIcon(int size) {
    const TIconStyle st = StyleFor(size);
    const int ss = size <= 32 ? 8 : 4;
    TImage img(size, size, Rgb(0, 0, 0, 0));
    ParallelRows(size, [&](int py) {
        for (int px = 0; px < size; ++px) {
            const TCoverage coverage = CoverageAt(st, size, ss, px, py);
            const double x = (px + 0.5) / size * 2 - 1, y = (py + 0.5) / size * 2 - 1;
            const TRgba out = ComposePixel(st, coverage, x, y);
            if (out.a > 1e-6) img.At(px, py) = Rgb(out.r / out.a, out.g / out.a, out.b / out.a, out.a);
        }
    });
    return img;
}

} // namespace

bool WriteIcons(const std::string& root) {
    bool ok = true;
    for (int size : IconSizes) {
        const std::string path = IconFile(root, size);
        std::error_code ec;
        std::filesystem::create_directories(PathFromUtf8(path).parent_path(), ec);
        ok = SavePNG(DrawIcon(size), path, true) && ok;
    }
    return ok;
}

bool WriteWindowsIcon(const std::string& root, const std::string& path) {
    // An .ico file: a directory of its pictures, each stored as a PNG file (Windows Vista on).
    std::vector<std::vector<uint8_t>> pictures;
    for (int size : IconSizes) {
        std::ifstream in(IconFile(root, size), std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) pictures.back().clear();
        if (pictures.back().empty()) {
            std::fprintf(stderr, "velmora-assetgen: cannot read %s\n", IconFile(root, size).c_str());
            return false;
        }
    }
    std::vector<uint8_t> ico;
    PutLE(ico, 0, 2); // reserved
    PutLE(ico, 1, 2); // an icon
    PutLE(ico, static_cast<uint32_t>(pictures.size()), 2);
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int size = IconSizes[i];
        ico.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size)); // 0 stands for 256
        ico.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
        PutLE(ico, 0, 2);  // no palette, reserved
        PutLE(ico, 1, 2);  // planes
        PutLE(ico, 32, 2); // bits per pixel
        PutLE(ico, static_cast<uint32_t>(pictures[i].size()), 4);
        PutLE(ico, offset, 4);
        offset += static_cast<uint32_t>(pictures[i].size());
    }
    for (const std::vector<uint8_t>& picture : pictures)
        ico.insert(ico.end(), picture.begin(), picture.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    if (!out.good()) {
        std::fprintf(stderr, "velmora-assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
