// Game math helpers: plane geometry, angles (radians), easing, colour and vector records,
// power-of-two sizes. Pure functions: no state, no allocation, no failure.
#pragma once

#include "engine/types/qxTypes.h"

constexpr double DegToRad = 0.0174532925199433;
constexpr double RadToDeg = 57.29577951308232;

TVector2f Vector2f(float x, float y);
TVector3f Vector3f(float x, float y, float z);
TColor3b Color3b(uint8_t r, uint8_t g, uint8_t b);
TColor4b Color4b(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
TVector2f AddVector2f(TVector2f a, TVector2f b);

// a + (b - a) * t, t not clamped.
float Lerp(float a, float b, float t);
// t clamped to [0, 1], then 0.5 - 0.5 cos(pi t).
float SmoothStep(float t);
// Direction from (x1, y1) to (x2, y2) in [0, 2 pi); 0 for equal points.
float Bearing(float x1, float y1, float x2, float y2);
// a - b brought into [-pi, pi].
float AngleDiff(float a, float b);
// True when the points are strictly closer than r.
bool InRange(TVector2f a, TVector2f b, float r);
bool InRangeXY(float x1, float y1, float x2, float y2, float r);

// Power-of-two sizes on the magnitude, keeping the sign; 0, 1 and 2 are returned unchanged.
int32_t NextPowerOfTwo(int32_t n);
int32_t NearestPowerOfTwo(int32_t n);
