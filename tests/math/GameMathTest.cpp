// Angles, ranges, easing and power-of-two sizes.
#include "engine/math/GameMath.h"

#include <cmath>
#include <gtest/gtest.h>

// Pins the scalar helpers to hand-worked values, each test standing alone without fixture or
// shared state. Bearings run from the first point to the second in radians, within [0, 2π), and
// equal points give 0.
TEST(GameMath, BearingQuadrantsAndEqualPoints) {
    EXPECT_FLOAT_EQ(Bearing(0, 0, 1, 0), 0);
    EXPECT_FLOAT_EQ(Bearing(0, 0, 0, 1), M_PI / 2);
    EXPECT_FLOAT_EQ(Bearing(0, 0, -1, 0), M_PI);
    EXPECT_FLOAT_EQ(Bearing(0, 0, 0, -1), 3 * M_PI / 2);
    EXPECT_EQ(Bearing(5, 5, 5, 5), 0);
    // The raw angle is about -1e-7; adding 2π in float rounds back to 2π itself, which the
    // half-open range must not return.
    float b = Bearing(0, 0, 1, -1e-7f);
    EXPECT_GE(b, 0);
    EXPECT_LT(b, static_cast<float>(2 * M_PI));
}

TEST(GameMath, AngleDiffWraps) {
    // 0.1 - 6.2 = -6.1, and adding 2π gives 0.1832.
    EXPECT_NEAR(AngleDiff(0.1f, 6.2f), 0.1832, 1e-3);
    EXPECT_NEAR(AngleDiff(3, -3), -0.2832, 1e-3);
    EXPECT_FLOAT_EQ(AngleDiff(M_PI, 0), M_PI);
}

TEST(GameMath, RangeIsStrict) {
    // A 3-4-5 triangle puts the distance at exactly 5, which does not count as in range.
    EXPECT_FALSE(InRange(Vector2f(0, 0), Vector2f(3, 4), 5));
    EXPECT_TRUE(InRange(Vector2f(0, 0), Vector2f(3, 4), 5.001f));
    EXPECT_FALSE(InRangeXY(0, 0, 100, 0, 100));
    EXPECT_TRUE(InRangeXY(0, 0, 99.9f, 0, 100));
}

TEST(GameMath, SmoothStepAndLerp) {
    EXPECT_EQ(SmoothStep(-1), 0);
    EXPECT_EQ(SmoothStep(2), 1);
    EXPECT_NEAR(SmoothStep(0.5f), 0.5f, 1e-6);
    // The factor is not clamped: 2 + (4 - 2) * 1.5 = 5.
    EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 5);
}

TEST(GameMath, PowerOfTwoTable) {
    struct Case {
        int32_t n, next, nearest;
    };
    // Halfway values go to the larger size (6 to 8, 96 to 128), and negative ones mirror the
    // positive.
    const Case cases[] = {{0, 0, 0},       {1, 1, 1},       {2, 2, 2},       {3, 4, 4},    {4, 4, 4},
                          {5, 8, 4},       {6, 8, 8},       {11, 16, 8},     {12, 16, 16}, {95, 128, 64},
                          {96, 128, 128},  {256, 256, 256}, {257, 512, 256}, {-5, -8, -4}, {-3, -4, -4},
                          {300, 512, 256}, {200, 256, 256}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextPowerOfTwo(c.n), c.next) << c.n;
        EXPECT_EQ(NearestPowerOfTwo(c.n), c.nearest) << c.n;
    }
    // 1 << 30 is the largest power of two an int32_t holds.
    for (int k = 0; k <= 30; ++k) {
        EXPECT_EQ(NextPowerOfTwo(1 << k), 1 << k);
        EXPECT_EQ(NearestPowerOfTwo(1 << k), 1 << k);
    }
}
