// The command buttons: the shared additive glow ring (button.png) and the five icons
// (button0..4.png, with alpha): attack, a spare, send fleet, a spare and the map.
// Icons are bold white symbols on a dark glass disc so they read at 76 pixels.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int IconSize = 128;

// A symbol is its distance field: negative inside, positive outside (in [-1, 1] units).
using TSymbol = std::function<double(double x, double y)>;

double Stroke(double dist, double halfWidth) {
    return dist - halfWidth;
}

TImage Icon(const TSymbol& symbol) {
    return Supersample(IconSize, [&](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        // Dark glass disc with a light rim.
        double discA = 1 - SmoothStep(0.9, 0.94, r);
        TRgba c = Rgb(0.06 + 0.06 * (1 - r), 0.1 + 0.08 * (1 - r), 0.16 + 0.1 * (1 - r), 0.72 * discA);
        double rim = std::exp(-std::pow((r - 0.86) / 0.025, 2));
        c = Lerp(c, Rgb(0.7, 0.85, 1.0, 0.9 * discA), rim * 0.8);
        double d = symbol(x, y);
        // A soft shadow under the symbol separates it from bright backgrounds.
        double shadow = (1 - SmoothStep(0.0, 0.08, d)) * 0.6;
        c = Lerp(c, Rgb(0, 0, 0, std::max<double>(c.a, shadow)), shadow);
        if (d < 0) c = Rgb(1, 1, 1, 1);
        return c;
    });
}

double Attack(double x, double y) {
    double r = std::sqrt(x * x + y * y);
    double d = Stroke(std::fabs(r - 0.42), 0.055);
    for (int k = 0; k < 4; ++k) {
        double ca = std::cos(k * Pi / 2), sa = std::sin(k * Pi / 2);
        d = std::min(d, Stroke(SegmentDistance(x, y, ca * 0.2, sa * 0.2, ca * 0.66, sa * 0.66), 0.055));
    }
    return std::min(d, r - 0.07);
}

double Shield(double x, double y) {
    const double poly[] = {0, -0.58, 0.46, -0.4, 0.4, 0.12, 0, 0.6, -0.4, 0.12, -0.46, -0.4};
    return Stroke(PolygonDistance(x, y, poly, 6), 0.055);
}

double SendFleet(double x, double y) {
    // Two bold chevrons pointing right, led by a small arrowhead ship.
    double d = 1e9;
    for (int k = 0; k < 2; ++k) {
        double ox = -0.32 + k * 0.3;
        d = std::min(d, Stroke(SegmentDistance(x, y, ox - 0.14, -0.36, ox + 0.14, 0), 0.07));
        d = std::min(d, Stroke(SegmentDistance(x, y, ox + 0.14, 0, ox - 0.14, 0.36), 0.07));
    }
    const double ship[] = {0.62, 0, 0.36, -0.2, 0.42, 0, 0.36, 0.2};
    double s = PolygonDistance(x, y, ship, 4);
    if (InsidePolygon(x, y, ship, 4)) s = -s;
    return std::min(d, s);
}

double Planet(double x, double y) {
    double r = std::sqrt(x * x + y * y);
    double body = r - 0.26;
    // A tilted ring around it, hidden where it passes behind.
    double rx = x * 0.94 + y * 0.34, ry = -x * 0.34 + y * 0.94;
    double e = std::sqrt(rx * rx / (0.55 * 0.55) + ry * ry / (0.17 * 0.17));
    double ring = Stroke(std::fabs(e - 1) * 0.17, 0.035);
    if (ry < 0 && r < 0.32) ring = 1;
    return std::min(body, ring);
}

double Map(double x, double y) {
    // A folded map of three panels with a marker on the middle one.
    const double outline[] = {-0.6, -0.4, -0.2, -0.52, 0.2,  -0.4, 0.6,  -0.52,
                              0.6,  0.42, 0.2,  0.54,  -0.2, 0.42, -0.6, 0.54};
    double d = Stroke(PolygonDistance(x, y, outline, 8), 0.05);
    d = std::min(d, Stroke(SegmentDistance(x, y, -0.2, -0.52, -0.2, 0.42), 0.04));
    d = std::min(d, Stroke(SegmentDistance(x, y, 0.2, -0.4, 0.2, 0.54), 0.04));
    double pin = std::sqrt(x * x + (y + 0.08) * (y + 0.08)) - 0.1;
    return std::min(d, pin);
}

TImage GlowRing() {
    return Supersample(IconSize, [](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        double ring = std::exp(-std::pow((r - 0.91) / 0.025, 2));
        double glow = 0.45 * std::exp(-std::pow((r - 0.9) / 0.07, 2));
        double v = std::min(1.0, (ring + glow) * (1 - SmoothStep(0.95, 0.985, r)));
        return Rgb(v * 0.6, v * 0.92, v, 1);
    });
}

} // namespace

bool WriteButtons(const std::string& root) {
    std::string t = root + "/textures/";
    bool ok = SavePNG(GlowRing(), t + "button.png", false);
    const TSymbol symbols[5] = {Attack, Shield, SendFleet, Planet, Map};
    for (int i = 0; i < 5; ++i)
        ok = SavePNG(Icon(symbols[i]), t + "button" + std::to_string(i) + ".png", true) && ok;
    return ok;
}

} // namespace assetgen
