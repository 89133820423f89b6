// The planet maps, one for each kind of PlanetKinds under the file name it gives: equirectangular
// pictures sampled from 3D noise on the unit sphere, so they wrap east-west and show no pole
// pinching.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/types/qxTypes.h"
#include "game/PlanetKind.h"
#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

// Twice as wide as high because u spans 360 degrees of longitude and v only 180 of latitude: 360 /
// 1024 and 180 / 512 both give about 0.35 degrees per pixel.
constexpr int MapWidth = 1024;
constexpr int MapHeight = 512;

// A zero vector comes back unchanged, which avoids the division by zero.
TVec3 Unit(TVec3 v) {
    double l = std::sqrt(Dot(v, v));
    return l > 0 ? v * (1 / l) : v;
}

TVec3 CrossP(TVec3 a, TVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Soft white cloud cover over c.
TRgba Clouds(const TNoise3& n, TVec3 d, TRgba c, double amount, double scale) {
    // Two noise samples at different offsets bend the lookup point, so the cover breaks into curls
    // instead of round blobs.
    TVec3 w{n.Fbm(d * 1.5 + TVec3{4, 1, 7}, 2), n.Fbm(d * 1.5 + TVec3{9, 3, 2}, 2), 0};
    double v = n.Fbm(d * scale + TVec3{w.x * 1.2, w.y * 1.2, 0} + TVec3{31, 7, 3}, 5);
    // A larger amount lowers both thresholds and so spreads the clouds. With 0.1 they start at
    // noise 0.02 and are full at 0.35; with -0.15 they start only at 0.27. The factor 0.92 lets
    // some ground show through the thickest cover.
    double cover = SmoothStep(0.62 - amount, 0.95 - amount, v + 0.5) * 0.92;
    return Lerp(c, Rgb(0.97, 0.98, 1.0), cover);
}

struct TCrater {
    TVec3 Centre;
    double Radius; // chord length on the unit sphere
    double Depth;
};

// Reseeds the program-wide generator, so the same seed and count give the same craters. The order
// of the draws (height, angle, radius, depth) is part of the result: swapping or adding one
// changes every crater after it.
std::vector<TCrater> MakeCraters(uint64_t seed, int count) {
    RandSeed(seed);
    std::vector<TCrater> out;
    for (int i = 0; i < count; ++i) {
        // A uniform height with a uniform angle spreads points evenly over a sphere's area; a
        // uniform latitude would crowd them at the poles. The height must stay in [-1, 1] for the
        // square root below.
        double z = RandomReal() * 2 - 1, a = RandomReal() * 6.283185307179586;
        double s = std::sqrt(1 - z * z);
        // The fifth power makes most craters small: a draw of 0.5 gives a radius of 0.02, a draw
        // of 1 gives 0.175.
        double r = 0.015 + 0.16 * std::pow(RandomReal(), 5.0);
        double depth = 0.5 + 0.5 * RandomReal();
        out.push_back({{s * std::cos(a), z, s * std::sin(a)}, r, depth});
    }
    return out;
}

TRgba GasGiant(const TNoise3& n, TVec3 d) {
    double warp = n.Fbm(d * 3, 4) * 0.06 + n.Fbm(d * 14, 3) * 0.012;
    // Colour follows the height d.y, which yields bands along the latitudes; the warp shifts it
    // slightly so that their edges ripple.
    double t = d.y + warp;
    double band = n.Fbm(TVec3{t * 9, 0.3, 0.7}, 4) * 0.5 + 0.5 * std::sin(t * 23) * 0.5 + 0.5;
    TRgba c = Ramp({Rgb(0.55, 0.33, 0.2), Rgb(0.86, 0.7, 0.5), Rgb(0.96, 0.9, 0.78), Rgb(0.8, 0.55, 0.33),
                    Rgb(0.62, 0.42, 0.3), Rgb(0.93, 0.84, 0.66)},
                   band);
    // A great storm south of the equator.
    TVec3 centre = Unit({0.6, -0.38, -0.7});
    TVec3 east = Unit(CrossP({0, 1, 0}, centre));
    // Needs no Unit: centre and east are already unit length and perpendicular.
    TVec3 north = CrossP(centre, east);
    TVec3 rel = d - centre;
    // Offsets in units of the storm's half axes, 0.26 along and 0.12 across, so r = 1 is its oval
    // edge.
    double dx = Dot(rel, east) / 0.26, dy = Dot(rel, north) / 0.12;
    double r = std::sqrt(dx * dx + dy * dy);
    // The dot product rules out the far side of the sphere, where the same flat offsets are small
    // again and would draw a second storm. At r = 1.4 the ring has faded to about 0.00002, so the
    // cut-off leaves no visible edge.
    if (Dot(d, centre) > 0 && r < 1.4) {
        double swirl = n.Fbm(TVec3{dx * 2 + r * 3, dy * 2, 5}, 3);
        double inner = 1 - SmoothStep(0.0, 1.0, r);
        TRgba storm = Lerp(Rgb(0.75, 0.3, 0.16), Rgb(0.95, 0.7, 0.5), Clamp01(0.5 + swirl));
        c = Lerp(c, storm, inner);
        double ring = std::exp(-std::pow((r - 1.0) / 0.12, 2));
        c = Lerp(c, Rgb(0.98, 0.93, 0.82), ring * 0.6);
    }
    return c;
}

TRgba Radiated(const TNoise3& n, TVec3 d) {
    double base = n.Fbm(d * 5, 5) * 0.5 + 0.5;
    TRgba rock = Lerp(Rgb(0.10, 0.09, 0.12), Rgb(0.25, 0.22, 0.2), base);
    // The power thins the ridges to narrow veins: 0.9 stays at 0.59 while 0.5 drops to 0.03.
    double veins = std::pow(n.Ridged(d * 3.2 + TVec3{2, 2, 2}, 5), 5.0);
    double pools = SmoothStep(0.18, 0.4, n.Fbm(d * 2.2 + TVec3{8, 1, 3}, 5));
    double glow = Clamp01(veins * 1.6 + pools);
    TRgba hot =
        Ramp({Rgb(0.1, 0.25, 0.05), Rgb(0.35, 0.85, 0.1), Rgb(0.85, 1.0, 0.3), Rgb(1.0, 1.0, 0.85)}, glow);
    return Lerp(rock, hot, SmoothStep(0.05, 0.5, glow));
}

TRgba Toxic(const TNoise3& n, TVec3 d) {
    TVec3 q{n.Fbm(d * 2, 3), n.Fbm(d * 2 + TVec3{5.2, 1.3, 2.8}, 3), n.Fbm(d * 2 + TVec3{1.7, 9.2, 4.4}, 3)};
    TVec3 p = d * 2.5 + q * 1.8;
    p.y *= 2.2; // stretched along the latitudes: wind-driven haze
    double v = n.Fbm(p, 5) * 0.5 + 0.5;
    double bands = 0.5 + 0.5 * std::sin(d.y * 9 + q.x * 3);
    return Ramp({Rgb(0.3, 0.32, 0.1), Rgb(0.55, 0.6, 0.18), Rgb(0.78, 0.76, 0.3), Rgb(0.62, 0.72, 0.22),
                 Rgb(0.86, 0.84, 0.45)},
                Clamp01(v * 0.8 + bands * 0.25));
}

// Adds each crater's shading to one grey level, so overlapping craters accumulate; the sum is
// clamped only at the end.
TRgba Barren(const TNoise3& n, const std::vector<TCrater>& craters, TVec3 d) {
    double v = n.Fbm(d * 4, 5) * 0.5 + 0.5;
    double shade = 0.42 + 0.25 * v + 0.06 * n.Fbm(d * 30, 2);
    for (const TCrater& c : craters) {
        TVec3 rel = d - c.Centre;
        double dist2 = Dot(rel, rel);
        double lim = c.Radius * 1.8;
        // Comparing squares spares the square root for craters out of reach, which matters with
        // hundreds of them tested at every pixel.
        if (dist2 > lim * lim) continue;
        double x = std::sqrt(dist2) / c.Radius;
        // The second term is subtracted from the first, so it brightens. At depth 1 the floor is
        // 0.16 darker in the middle and the wall 0.05 lighter near the rim, changing sign at about
        // x = 0.87.
        if (x < 1) shade -= c.Depth * 0.16 * (1 - x * x) - 0.05 * c.Depth * x * x;
        shade += c.Depth * 0.13 * std::exp(-std::pow((x - 1) / 0.13, 2));
        // Falls to zero at x = 1.8, the same reach as lim, so the skirt ends without a step.
        if (x > 1) shade += c.Depth * 0.04 * (1.8 - x);
    }
    shade = Clamp01(shade);
    return Rgb(shade * 1.02, shade * 0.98, shade * 0.93);
}

TRgba Desert(const TNoise3& n, TVec3 d) {
    double w = n.Fbm(d * 3, 4);
    // Waves along one fixed direction, about 22 from one side of the sphere to the other (2 * 70 /
    // 2 pi), bent by w. The value stays at or above zero, as the fractional power below requires.
    double dunes = 0.5 + 0.5 * std::sin(Dot(d, Unit({0.7, 0.3, 0.65})) * 70 + w * 9);
    dunes = std::pow(dunes, 1.8);
    double field = SmoothStep(-0.1, 0.3, n.Fbm(d * 2 + TVec3{3, 3, 3}, 4));
    TRgba sand = Lerp(Rgb(0.82, 0.58, 0.33), Rgb(0.95, 0.76, 0.5), dunes * field + 0.3 * (1 - field));
    sand = Lerp(sand, Rgb(0.72, 0.47, 0.27), 0.4 * (0.5 + 0.5 * n.Fbm(d * 9, 4)));
    double rock = SmoothStep(0.28, 0.36, n.Fbm(d * 3.5 + TVec3{7, 1, 5}, 5));
    TRgba mesa = Lerp(Rgb(0.42, 0.22, 0.13), Rgb(0.6, 0.35, 0.2), n.Ridged(d * 12, 4));
    TRgba c = Lerp(sand, mesa, rock);
    double salt = SmoothStep(0.4, 0.48, n.Fbm(d * 4 + TVec3{11, 2, 9}, 5));
    return Lerp(c, Rgb(0.93, 0.9, 0.82), salt * 0.8);
}

TRgba Tundra(const TNoise3& n, TVec3 d) {
    double v = n.Fbm(d * 3, 5);
    TRgba ice = Lerp(Rgb(0.78, 0.85, 0.92), Rgb(0.95, 0.97, 1.0), 0.5 + 0.5 * n.Fbm(d * 8, 4));
    double rockAmt = SmoothStep(0.05, 0.2, v) * (1 - SmoothStep(0.55, 0.85, std::fabs(d.y)));
    TRgba rock = Lerp(Rgb(0.35, 0.4, 0.46), Rgb(0.55, 0.58, 0.6), n.Ridged(d * 10, 4));
    TRgba c = Lerp(ice, rock, rockAmt * 0.85);
    double f1, f2;
    n.Cells(d * 14, f1, f2);
    // On the border between two cells both distances are equal, so a small difference marks a
    // crack.
    double crack = 1 - SmoothStep(0.0, 0.06, f2 - f1);
    c = Lerp(c, Rgb(0.45, 0.62, 0.8), crack * 0.55 * (1 - rockAmt));
    // The limits run downwards on purpose: the result rises from 0 at v = -0.25 to 1 at -0.32.
    // Rock starts at v = 0.05, so the two never overlap.
    double sea = SmoothStep(-0.25, -0.32, v);
    return Lerp(c, Rgb(0.25, 0.42, 0.6), sea * 0.7);
}

TRgba Ocean(const TNoise3& n, TVec3 d) {
    double h = n.Fbm(d * 2.6, 6);
    // The narrow step makes a crisp coast. The same h colours both sides: water is palest by 0.35,
    // and sand turns to green between 0.36 and 0.42.
    double land = SmoothStep(0.34, 0.36, h);
    TRgba sea =
        Ramp({Rgb(0.02, 0.07, 0.25), Rgb(0.04, 0.2, 0.45), Rgb(0.1, 0.5, 0.62)}, SmoothStep(-0.2, 0.35, h));
    TRgba ground = Lerp(Rgb(0.86, 0.8, 0.55), Rgb(0.2, 0.5, 0.18), SmoothStep(0.36, 0.42, h));
    return Clouds(n, d, Lerp(sea, ground, land), 0.0, 3.5);
}

TRgba Swamp(const TNoise3& n, TVec3 d) {
    double v = n.Fbm(d * 3, 5) * 0.5 + 0.5;
    TRgba land = Ramp({Rgb(0.2, 0.24, 0.1), Rgb(0.32, 0.36, 0.14), Rgb(0.4, 0.36, 0.18)}, v);
    double wet = n.Fbm(d * 9 + TVec3{3, 8, 1}, 4);
    double water = SmoothStep(0.05, 0.12, wet);
    TRgba pool = Lerp(Rgb(0.07, 0.16, 0.14), Rgb(0.12, 0.24, 0.16), n.Fbm(d * 20, 2) * 0.5 + 0.5);
    TRgba c = Lerp(land, pool, water);
    // Multiplied by water so that algae grows only on the pools.
    double algae = SmoothStep(0.2, 0.45, n.Fbm(d * 25, 2)) * water;
    c = Lerp(c, Rgb(0.38, 0.5, 0.15), algae * 0.6);
    double mist = SmoothStep(0.0, 0.6, n.Fbm(d * 2 + TVec3{20, 1, 1}, 5));
    return Lerp(c, Rgb(0.62, 0.68, 0.56), mist * 0.45);
}

TRgba Terran(const TNoise3& n, TVec3 d) {
    double h = n.Fbm(d * 1.8, 6);
    // The sine of the latitude, not an angle: deserts fade out between 0.3 and 0.6, about 17 to 37
    // degrees.
    double lat = std::fabs(d.y);
    double land = SmoothStep(0.06, 0.08, h);
    TRgba sea = Lerp(Rgb(0.02, 0.08, 0.3), Rgb(0.06, 0.3, 0.55), SmoothStep(-0.3, 0.07, h));
    double dry = SmoothStep(0.1, 0.35, n.Fbm(d * 2.5 + TVec3{4, 4, 4}, 5)) * (1 - SmoothStep(0.3, 0.6, lat));
    TRgba green = Lerp(Rgb(0.16, 0.42, 0.14), Rgb(0.3, 0.5, 0.2), n.Fbm(d * 7, 4) * 0.5 + 0.5);
    TRgba ground = Lerp(green, Rgb(0.76, 0.62, 0.38), dry);
    double mountain = SmoothStep(0.3, 0.5, h) * n.Ridged(d * 6, 5);
    ground = Lerp(ground, Rgb(0.45, 0.38, 0.3), Clamp01(mountain * 1.5));
    TRgba c = Lerp(sea, ground, land);
    // Laid over the finished land and sea so that the caps cover both; the noise frays their edge.
    double ice = SmoothStep(0.9, 0.94, lat + 0.06 * n.Fbm(d * 6, 4));
    c = Lerp(c, Rgb(0.94, 0.96, 1.0), ice);
    return Clouds(n, d, c, 0.1, 3.0);
}

TRgba Gaia(const TNoise3& n, TVec3 d) {
    double h = n.Fbm(d * 2.2, 6);
    double land = SmoothStep(-0.24, -0.22, h);
    TRgba sea = Lerp(Rgb(0.03, 0.16, 0.38), Rgb(0.1, 0.45, 0.55), SmoothStep(-0.5, -0.22, h));
    TRgba green = Ramp({Rgb(0.08, 0.32, 0.08), Rgb(0.18, 0.52, 0.12), Rgb(0.42, 0.66, 0.18)},
                       n.Fbm(d * 6 + TVec3{2, 7, 1}, 5) * 0.6 + 0.5);
    double lakes = SmoothStep(0.3, 0.33, n.Fbm(d * 8 + TVec3{9, 9, 2}, 4));
    // The high power leaves only thin lines: 0.95 becomes 0.49, 0.8 only 0.04.
    double rivers = std::pow(n.Ridged(d * 5 + TVec3{1, 5, 9}, 3), 14.0);
    TRgba ground = Lerp(green, Rgb(0.1, 0.35, 0.5), Clamp01(lakes + rivers * 0.8));
    TRgba c = Lerp(sea, ground, land);
    return Clouds(n, d, c, -0.15, 4.0);
}

using TCraters = std::vector<TCrater>;

// The drawing of each planet kind, row for row with PlanetKinds: the colour at direction d of
// the sphere, from the kind's noise and the craters.
struct TPlanetMap {
    std::string_view Kind; // the kind's Name in PlanetKinds
    // The craters are passed to every kind so that all rows share one signature; only Barren reads
    // them. The lambdas must capture nothing to convert to this pointer.
    TRgba (*Draw)(const TNoise3& n, const TCraters& craters, TVec3 d);
};
constexpr TPlanetMap PlanetMaps[] = {
    {"Gas giant", [](const TNoise3& n, const TCraters&, TVec3 d) { return GasGiant(n, d); }},
    {"Radiated", [](const TNoise3& n, const TCraters&, TVec3 d) { return Radiated(n, d); }},
    {"Toxic", [](const TNoise3& n, const TCraters&, TVec3 d) { return Toxic(n, d); }},
    {"Barren", [](const TNoise3& n, const TCraters& craters, TVec3 d) { return Barren(n, craters, d); }},
    {"Desert", [](const TNoise3& n, const TCraters&, TVec3 d) { return Desert(n, d); }},
    {"Tundra", [](const TNoise3& n, const TCraters&, TVec3 d) { return Tundra(n, d); }},
    {"Ocean", [](const TNoise3& n, const TCraters&, TVec3 d) { return Ocean(n, d); }},
    {"Swamp", [](const TNoise3& n, const TCraters&, TVec3 d) { return Swamp(n, d); }},
    {"Terran", [](const TNoise3& n, const TCraters&, TVec3 d) { return Terran(n, d); }},
    {"Gaia", [](const TNoise3& n, const TCraters&, TVec3 d) { return Gaia(n, d); }},
};
// A kind without its drawing (or the rows out of step) stops the build here.
static_assert(std::size(PlanetMaps) == std::size(PlanetKinds),
              "every planet kind needs its map in PlanetMaps");
// Compares the names in order, because WritePlanets uses one index for both tables and a swapped
// row would save a picture under another kind's file name.
static_assert(std::equal(std::begin(PlanetMaps), std::end(PlanetMaps), std::begin(PlanetKinds),
                         [](const TPlanetMap& map, const TPlanetKind& kind) {
                             return map.Kind == kind.Name;
                         }),
              "PlanetMaps names the kinds of PlanetKinds in their order");

// The kind's file name relative to root, "/" separated.
std::string MapFile(const TPlanetKind& kind) {
    std::string file = kind.TextureFile;
    std::replace(file.begin(), file.end(), '\\', '/');
    return file;
}

} // namespace

// A failed save does not stop the loop: the remaining maps are still written and the result is
// false.
bool WritePlanets(const std::string& root) {
    bool ok = true;
    const TCraters craters = MakeCraters(3303, 500);
    for (int type = 0; type < PlanetTypeCount; ++type) {
        // The seed comes from the row number, so moving a kind to another row also changes its
        // picture.
        TNoise3 n(1000 + static_cast<uint64_t>(type));
        TImage img(MapWidth, MapHeight);
        const TPlanetMap& map = PlanetMaps[type];
        img.Fill([&](double u, double v) { return map.Draw(n, craters, SphereDir(u, v)); });
        // SaveJPEG stands before ok so that it still runs after an earlier failure.
        ok = SaveJPEG(img, root + "/" + MapFile(PlanetKinds[type]), 92) && ok;
    }
    return ok;
}

} // namespace assetgen
