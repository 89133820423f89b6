// Gradient and cell noise with a seeded permutation.
#include "tools/assetgen/Noise.h"

#include <cmath>
#include <utility>

#include "engine/types/qxTypes.h"

namespace assetgen {

namespace {
constexpr double Pi = 3.14159265358979323846;

// The quintic 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at 0 and 1, so
// neighbouring cells join without visible creases. Fade(0.5) is 0.5.
double Fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Dot product of the offset with one of twelve cube-edge directions. Four of them are repeated to
// fill 16 cases, so the low four bits of the hash choose one without a division.
double Grad(int h, double x, double y, double z) {
    switch (h & 15) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x + z;
    case 5:
        return -x + z;
    case 6:
        return x - z;
    case 7:
        return -x - z;
    case 8:
        return y + z;
    case 9:
        return -y + z;
    case 10:
        return y - z;
    case 11:
        return -y - z;
    case 12:
        return x + y;
    case 13:
        return -y + z;
    case 14:
        return -x + y;
    default:
        return -y - z;
    }
}
} // namespace

TNoise3::TNoise3(uint64_t seed) {
    RandSeed(seed);
    for (int i = 0; i < 256; ++i)
        Perm[i] = static_cast<uint8_t>(i);
    // Fisher-Yates shuffle: i itself is among the candidates, and the table stays a permutation,
    // with each value from 0 to 255 present once.
    for (int i = 255; i > 0; --i)
        std::swap(Perm[i], Perm[Random(i + 1)]);
    // The second copy lets Noise look up sums without wrapping. The largest index is 255 + 255 + 1
    // = 511, the last element.
    for (int i = 0; i < 256; ++i)
        Perm[256 + i] = Perm[i];
}

// Masking with 255 also brings negative cells into range (-1 becomes 255), so the pattern repeats
// every 256 cells along each axis.
int TNoise3::Hash(int x, int y, int z) const {
    return Perm[(Perm[(Perm[x & 255] + y) & 255] + z) & 255];
}

double TNoise3::Noise(TVec3 p) const {
    // floor, not truncation, keeps the fraction in [0, 1) for negative points: -0.25 lies in cell
    // -1 with fraction 0.75.
    double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255, Z = static_cast<int>(fz) & 255;
    double x = p.x - fx, y = p.y - fy, z = p.z - fz;
    double u = Fade(x), v = Fade(y), w = Fade(z);
    int A = Perm[X] + Y, AA = Perm[A & 255] + Z, AB = Perm[(A + 1) & 255] + Z;
    int B = Perm[(X + 1) & 255] + Y, BA = Perm[B & 255] + Z, BB = Perm[(B + 1) & 255] + Z;
    auto P = [this](int i) { return Perm[i & 511]; };
    // Blends the eight corners along x, then y, then z. Each corner receives the offset measured
    // from itself, hence the x - 1 terms. At a lattice point the result is 0.
    double r = Mix(Mix(Mix(Grad(P(AA), x, y, z), Grad(P(BA), x - 1, y, z), u),
                       Mix(Grad(P(AB), x, y - 1, z), Grad(P(BB), x - 1, y - 1, z), u), v),
                   Mix(Mix(Grad(P(AA + 1), x, y, z - 1), Grad(P(BA + 1), x - 1, y, z - 1), u),
                       Mix(Grad(P(AB + 1), x, y - 1, z - 1), Grad(P(BB + 1), x - 1, y - 1, z - 1), u), v),
                   w);
    return r;
}

// Dividing by the summed amplitudes keeps the range independent of the octave count: three octaves
// at gain 0.5 give 1.75. The factor 1.4 then widens the contrast, so callers must tolerate values
// slightly beyond 1. At least one octave is required.
double TNoise3::Fbm(TVec3 p, int octaves, double gain) const {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(p);
        norm += amp;
        amp *= gain;
        // Swapping the axes between octaves hides the lattice directions.
        p = TVec3{p.y * 2.01 + 17.3, p.z * 2.03 - 5.1, p.x * 1.99 + 9.7};
    }
    return sum / norm * 1.4;
}

double TNoise3::Ridged(TVec3 p, int octaves, double gain) const {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Noise of 0 gives the crest value 1, and squaring makes the flanks fall away quickly:
        // noise of 0.5 leaves only 0.25.
        double n = 1 - std::fabs(Noise(p));
        sum += amp * n * n;
        norm += amp;
        amp *= gain;
        p = TVec3{p.y * 2.01 + 3.3, p.z * 2.03 + 11.1, p.x * 1.99 - 7.7};
    }
    return sum / norm;
}

void TNoise3::Cells(TVec3 p, double& f1, double& f2) const {
    int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y)),
        cz = static_cast<int>(std::floor(p.z));
    f1 = f2 = 1e9;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int x = cx + dx, y = cy + dy, z = cz + dz;
                // The hash depends on the cell alone, so queries from neighbouring cells agree on
                // where its feature point lies. Three successive table entries supply the jitter,
                // each from 0 to 1.
                int h = Hash(x, y, z);
                TVec3 f{x + Perm[h] / 255.0, y + Perm[(h + 1) & 255] / 255.0,
                        z + Perm[(h + 2) & 255] / 255.0};
                TVec3 d = f - p;
                double dist = std::sqrt(Dot(d, d));
                // The old nearest distance must move to f2 before f1 is overwritten, otherwise the
                // second-nearest would be lost.
                if (dist < f1) {
                    f2 = f1;
                    f1 = dist;
                } else if (dist < f2) {
                    f2 = dist;
                }
            }
}

// For example, (0.25, 0.5) gives longitude 90 degrees on the equator, which is (0, 0, -1). u = 0
// and u = 1 meet at the same direction apart from rounding.
TVec3 SphereDir(double u, double v) {
    double lon = 2 * Pi * u, lat = Pi * (0.5 - v);
    // East is to the right when seen from outside with north up: longitude grows towards -z.
    return {std::cos(lat) * std::cos(lon), std::sin(lat), -std::cos(lat) * std::sin(lon)};
}

} // namespace assetgen
