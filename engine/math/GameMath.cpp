// Game math helpers.
#include "engine/math/GameMath.h"

#include <cmath>
#include <numbers>
#include <cstdlib>

TVector2f Vector2f(float x, float y) {
    return TVector2f{x, y};
}
TVector3f Vector3f(float x, float y, float z) {
    return TVector3f{x, y, z};
}
TColor3b Color3b(uint8_t r, uint8_t g, uint8_t b) {
    return TColor3b{r, g, b};
}
TColor4b Color4b(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return TColor4b{r, g, b, a};
}
TVector2f AddVector2f(TVector2f a, TVector2f b) {
    return TVector2f{a.x + b.x, a.y + b.y};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float SmoothStep(float t) {
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
}

float Bearing(float x1, float y1, float x2, float y2) {
    double a = std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1);
    if (a < 0) a += 2 * std::numbers::pi;
    auto r = static_cast<float>(a);
    // Rounding a value just below 2 pi to single precision can land on 2 pi itself.
    if (r >= static_cast<float>(2 * std::numbers::pi)) r = 0;
    return r;
}

float AngleDiff(float a, float b) {
    // Compare against pi rounded to single precision, so that AngleDiff(pi, 0) stays pi.
    const auto pi = static_cast<float>(std::numbers::pi);
    const auto twoPi = static_cast<float>(2 * std::numbers::pi);
    float d = a - b;
    while (d < -pi)
        d += twoPi;
    while (d > pi)
        d -= twoPi;
    return d;
}

bool InRangeXY(float x1, float y1, float x2, float y2, float r) {
    float dx = x2 - x1, dy = y2 - y1;
    return r * r > dx * dx + dy * dy;
}

bool InRange(TVector2f a, TVector2f b, float r) {
    return InRangeXY(a.x, a.y, b.x, b.y, r);
}

namespace {
uint32_t Magnitude(int32_t n) {
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

int32_t WithSign(int32_t n, uint64_t m) {
    // 2^31 has no positive int32: clamp to the largest power that fits.
    if (m > 0x40000000u && n > 0) m = 0x40000000u;
    return n < 0 ? static_cast<int32_t>(-static_cast<int64_t>(m)) : static_cast<int32_t>(m);
}

uint64_t FloorPow2(uint64_t m) {
    uint64_t p = 1;
    while (p * 2 <= m)
        p *= 2;
    return p;
}
} // namespace

int32_t NextPowerOfTwo(int32_t n) {
    uint64_t m = Magnitude(n);
    if (m <= 2) return n;
    uint64_t lo = FloorPow2(m);
    return WithSign(n, lo == m ? m : lo * 2);
}

int32_t NearestPowerOfTwo(int32_t n) {
    uint64_t m = Magnitude(n);
    if (m <= 2) return n;
    uint64_t lo = FloorPow2(m);
    uint64_t hi = lo * 2;
    // lo when m < 1.5 lo, hi otherwise (an exact midpoint goes up).
    return WithSign(n, 2 * m < 3 * lo ? lo : hi);
}
