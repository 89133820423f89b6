// Noise for the generated pictures: 3D gradient noise, its fractal sums and a
// cell (Worley) noise. Everything is a pure function of the seed and the point, so
// pictures come out the same on every run and tile exactly when sampled on a sphere.
#pragma once

#include <array>
#include <cstdint>

namespace assetgen {

struct TVec3 {
    double x = 0, y = 0, z = 0;
};

inline TVec3 operator+(TVec3 a, TVec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline TVec3 operator-(TVec3 a, TVec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline TVec3 operator*(TVec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(TVec3 a, TVec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

class TNoise3 {
  public:
    // The permutation is shuffled with the program-wide generator seeded with seed.
    explicit TNoise3(uint64_t seed);

    // Gradient noise in about [-1, 1].
    double Noise(TVec3 p) const;
    // Sum of octaves, each twice the frequency and gain times the amplitude; about [-1, 1].
    double Fbm(TVec3 p, int octaves, double gain = 0.5) const;
    // Ridged sum: sharp crests where the noise crosses zero, in [0, 1].
    double Ridged(TVec3 p, int octaves, double gain = 0.5) const;
    // Distance to the nearest and second-nearest feature point of a unit jittered grid.
    void Cells(TVec3 p, double& f1, double& f2) const;

  private:
    int Hash(int x, int y, int z) const;
    std::array<uint8_t, 512> Perm{};
};

inline double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline double SmoothStep(double a, double b, double x) {
    double t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
inline double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Unit direction of the equirectangular map point (u, v) in [0, 1]: u runs east
// along the longitude, v from the north pole (v = 0, +y) to the south pole.
// The planet model places its texture coordinates with this same function.
TVec3 SphereDir(double u, double v);

} // namespace assetgen
