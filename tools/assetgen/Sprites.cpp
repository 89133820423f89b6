// The soft sprites: glow0, star and warptarget (drawn additively, black is nothing),
// sun, focus and focus2 (drawn with alpha; their colour stays white out to the last
// faint pixel, so blending leaves no dark fringe) and the tiling warp streaks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/types/qxTypes.h"
#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// 1 inside r0, falling smoothly to exactly 0 at r1: keeps sprites from showing their square.
double Window(double r, double r0, double r1) {
    return 1 - SmoothStep(r0, r1, r);
}

TImage Glow() {
    return Supersample(
        256,
        [](double x, double y) {
            double r = std::sqrt(x * x + y * y);
            // A wide Gaussian plus a sharper exponential peak. At r = 1 they would still add up to
            // about 0.023, a visible square edge when added to the scene, which Window takes to 0.
            double v = (std::exp(-r * r * 4.5) * 0.8 + std::exp(-r * 3.2) * 0.35) * Window(r, 0.55, 1.0);
            return Rgb(v * 0.97, v * 0.99, v, 1);
        },
        2);
}

TImage Star() {
    return Supersample(
        256,
        [](double x, double y) {
            double r = std::sqrt(x * x + y * y);
            double core = std::exp(-r * r / (2 * 0.035 * 0.035));
            double halo = std::exp(-r * 7) * 0.6 + std::exp(-r * 2.8) * 0.18;
            // Each product is thin across one axis and long along the other; their sum is an
            // upright cross.
            double spikes = std::exp(-std::fabs(x) / 0.012) * std::exp(-std::fabs(y) * 2.6) +
                            std::exp(-std::fabs(y) / 0.012) * std::exp(-std::fabs(x) * 2.6);
            // The same cross in coordinates turned by 45 degrees; the faster falloff, 6 against
            // 2.6, makes the diagonal rays shorter.
            double dx = (x + y) * 0.7071, dy = (x - y) * 0.7071;
            double diag = std::exp(-std::fabs(dx) / 0.01) * std::exp(-std::fabs(dy) * 6) +
                          std::exp(-std::fabs(dy) / 0.01) * std::exp(-std::fabs(dx) * 6);
            double v = std::min(1.0, (core + halo + 0.7 * spikes + 0.3 * diag) * Window(r, 0.6, 1.0));
            // The core term evens out the blue tint: at the centre v and core are both 1 and the
            // colour is pure white, further out red and green drop to 0.95 and 0.97 of v.
            return Rgb(v * 0.95 + 0.05 * core, v * 0.97 + 0.03 * core, v, 1);
        },
        2);
}

TImage Sun() {
    TNoise3 n(77);
    return Supersample(256, [&n](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        const double disc = 0.42;
        if (r < disc) {
            // Height of a unit sphere above the disc, 1 at the centre and 0 at the rim, so the
            // disc darkens to three quarters there. r < disc keeps the root's argument positive.
            double mu = std::sqrt(1 - (r / disc) * (r / disc));
            double gran = 0.93 + 0.07 * n.Fbm(TVec3{x * 18, y * 18, 0.5}, 4);
            double v = gran * (0.75 + 0.25 * mu);
            return Rgb(1.0, 0.97 * v + 0.03, 0.92 * v + 0.05, 1);
        }
        double t = r - disc;
        double rays = 0.85 + 0.15 * n.Fbm(TVec3{std::atan2(y, x) * 3, t * 4, 2.5}, 3);
        // At the rim the two falloffs add up to 1.05 before the rays scale them, which is why
        // alpha is capped below. Window only starts at 0.75, well clear of the disc.
        double a = (std::exp(-t * 14) * 0.75 + std::exp(-t * 4.5) * 0.3) * rays * Window(r, 0.75, 1.0);
        return Rgb(1.0, 0.97, 0.92, std::min(1.0, a));
    });
}

TImage Focus() {
    return Supersample(128, [](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        double ring = std::exp(-std::pow((r - 0.8) / 0.035, 2));
        // The halo halves abruptly at r = 0.8, but the step cannot be seen: ring + inner goes from
        // 1.18 to 1.09 there, and both are capped to 1.
        double inner = 0.18 * std::exp(-std::pow((r - 0.8) / 0.16, 2)) * (r < 0.8 ? 1 : 0.5);
        double a = std::min(1.0, (ring + inner) * Window(r, 0.9, 1.0));
        return Rgb(1, 1, 1, a);
    });
}

TImage Focus2() {
    return Supersample(128, [](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        double ang = std::atan2(y, x);
        // Four arcs with gaps on the diagonals, ticks pointing inwards on the axes, so
        // the turning ring is seen to turn.
        double seg = std::fmod(ang / (Pi / 2) + 4.5, 1.0);
        // seg is 0.5 on an axis and wraps at a diagonal: angle 0 gives fmod(4.5, 1) = 0.5, a full
        // arc, and Pi / 4 gives 0, a gap. The 4.5 also keeps fmod's argument positive down to -Pi.
        // Arcs are solid to about 31 degrees either side of the axis and gone at 36.
        double arc = 1 - SmoothStep(0.34, 0.4, std::fabs(seg - 0.5));
        double ring = std::exp(-std::pow((r - 0.78) / 0.045, 2)) * arc;
        double tick = 0;
        for (int k = 0; k < 4; ++k) {
            double ca = std::cos(k * Pi / 2), sa = std::sin(k * Pi / 2);
            double d = SegmentDistance(x, y, ca * 0.52, sa * 0.52, ca * 0.7, sa * 0.7);
            // The maximum, unlike a sum, keeps the four ticks from brightening one another.
            tick = std::max(tick, std::exp(-std::pow(d / 0.04, 2)));
        }
        // 24 beads around the rim. The factor must stay a whole number, or the pattern would break
        // where atan2 jumps from Pi to -Pi.
        double outer = std::exp(-std::pow((r - 0.92) / 0.02, 2)) * (0.5 + 0.5 * std::cos(ang * 24)) * 0.6;
        double glow = 0.15 * std::exp(-std::pow((r - 0.78) / 0.15, 2));
        double a = std::min(1.0, (ring + tick + outer + glow) * Window(r, 0.95, 1.0));
        return Rgb(1, 1, 1, a);
    });
}

TImage WarpTarget() {
    return Supersample(256, [](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        double ang = std::atan2(y, x);
        auto line = [](double d, double w) { return std::exp(-std::pow(d / w, 2)); };
        // Three sectors of 120 degrees; the offset of 3.25 keeps the argument positive and puts
        // the gaps of the outer ring at -30, 90 and 210 degrees.
        double third = std::fmod(ang / (2 * Pi / 3) + 3.25, 1.0);
        double outer = line(r - 0.82, 0.025) * (1 - SmoothStep(0.4, 0.46, std::fabs(third - 0.5)));
        // The sign of cos(ang * 8) splits the ring into 16 sectors of 22.5 degrees, alternately
        // full and at 0.6.
        double mid = line(r - 0.58, 0.05) * (std::cos(ang * 8) > 0 ? 1.0 : 0.6);
        double inner = line(r - 0.3, 0.02);
        double dot = std::exp(-r * r / 0.004);
        double cross = 0;
        for (int k = 0; k < 4; ++k) {
            // The quarter-turn steps start at 45 degrees, so the four strokes lie on the
            // diagonals, between the inner and middle rings.
            double ca = std::cos(k * Pi / 2 + Pi / 4), sa = std::sin(k * Pi / 2 + Pi / 4);
            cross =
                std::max(cross, line(SegmentDistance(x, y, ca * 0.36, sa * 0.36, ca * 0.5, sa * 0.5), 0.025));
        }
        double glow = 0.25 * std::exp(-std::pow((r - 0.58) / 0.25, 2)) + 0.2 * std::exp(-r * 4);
        double v = std::min(1.0, (outer + mid + inner + dot + cross + glow) * Window(r, 0.88, 1.0));
        return Rgb(v, v, v, 1);
    });
}

// Streaks running along v (the flight axis of the tunnel); everything is periodic in
// u and v so the picture repeats without a seam when the scene scrolls it.
TImage WarpStreaks() {
    struct TStreak {
        double U, Width, Bright, Phase;
        int Repeats;
        double Sharp;
    };
    // The fixed seed makes the streaks repeat from run to run. Adding, removing or reordering a
    // random draw in the loop changes the streaks that follow.
    RandSeed(9001);
    std::vector<TStreak> streaks;
    for (int i = 0; i < 260; ++i) {
        TStreak s;
        s.U = RandomReal();
        // Cubing favours small values, and one m drives both width and brightness: a draw of 0.5
        // gives m = 0.125, width 0.0017 and brightness about 0.26, so wide bright streaks are
        // rare.
        double m = std::pow(RandomReal(), 3.0);
        s.Width = 0.0012 + 0.004 * m;
        s.Bright = 0.15 + 0.85 * m;
        s.Phase = RandomReal();
        // Must be whole, so that the cosine along v ends at 1 where it began at 0.
        s.Repeats = 1 + Random(3);
        s.Sharp = 2 + RandomReal() * 8;
        streaks.push_back(s);
    }
    return SupersampleRect(
        512, 512,
        [&](double u, double v) {
            double sum = 0;
            for (const TStreak& s : streaks) {
                double du = std::fabs(u - s.U);
                // Distance around the wrap: u = 0.99 and U = 0.01 are 0.02 apart, not 0.98, so a
                // streak at the border continues on the other side.
                du = std::min(du, 1 - du);
                // Beyond four widths the Gaussian is below exp(-16), so skipping the streak leaves
                // no visible edge and saves the costly terms.
                if (du > s.Width * 4) continue;
                double across = std::exp(-std::pow(du / s.Width, 2));
                // The base stays within 0..1, as a fractional exponent needs; a larger Sharp
                // shortens the bright dashes.
                double along = std::pow(0.5 + 0.5 * std::cos(2 * Pi * (v * s.Repeats + s.Phase)), s.Sharp);
                sum += across * along * s.Bright;
            }
            // The multipliers 3, 2 and 7 are whole cycles, which keeps the haze seamless. It never
            // falls below 0.08 - 0.04 - 0.03 = 0.01.
            double haze = 0.08 + 0.04 * std::sin(2 * Pi * (u * 3 + 0.2)) * std::sin(2 * Pi * (v * 2 + 0.1)) +
                          0.03 * std::sin(2 * Pi * u * 7);
            double w = std::min(1.0, sum + haze);
            return Rgb(w * 0.85, w * 0.92, w, 1);
        },
        2);
}

} // namespace

bool WriteSprites(const std::string& root) {
    std::string t = root + "/textures/";
    bool ok = SavePNG(Glow(), t + "glow0.png", false);
    // SavePNG stands left of && so that the remaining pictures are still written after a failure,
    // while ok remembers it.
    ok = SavePNG(Star(), t + "star.png", false) && ok;
    ok = SavePNG(Sun(), t + "sun.png", true) && ok;
    ok = SavePNG(Focus(), t + "focus.png", true) && ok;
    ok = SavePNG(Focus2(), t + "focus2.png", true) && ok;
    ok = SavePNG(WarpStreaks(), t + "warp.png", false) && ok;
    ok = SavePNG(WarpTarget(), t + "warptarget.png", false) && ok;
    return ok;
}

} // namespace assetgen
