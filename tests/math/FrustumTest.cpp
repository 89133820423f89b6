// The view volume: spheres inside, outside and on its edges, and matrices that leave planes undefined.
#include "engine/math/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// What gluPerspective(90, aspect, 1, 1000) loads, in OpenGL memory order.
TMatrix4f Perspective(float aspect) {
    const float n = 1, f = 1000;
    TMatrix4f p;
    p.m[0][0] = 1 / aspect;
    p.m[1][1] = 1;
    p.m[2][2] = (f + n) / (n - f);
    p.m[2][3] = -1;
    p.m[3][2] = 2 * f * n / (n - f);
    return p;
}

// The eye moved back by 10 along z: what glTranslatef(0, 0, -10) leaves.
TMatrix4f Backed() {
    TMatrix4f m;
    SetIdentity(m);
    m.m[3][2] = -10;
    return m;
}
} // namespace

TEST(FrustumTest, SpheresInsideOutsideAndOnTheEdge) {
    // 90 degrees up and down, twice as wide: at distance d the view reaches 2d sideways, d up.
    const TFrustum f = TFrustum::FromMatrices(Perspective(2), Backed());
    struct Case {
        float x, y, z, r;
        bool in;
    } cases[] = {
        {0, 0, 0, 1, true},        // straight ahead, 10 in front
        {25, 0, 0, 1, false},      // beyond the right edge (20 at that distance) by 5
        {21.5f, 0, 0, 1.5f, true}, // its side still crosses the right edge
        {0, 12, 0, 1, false},      // above the top edge (10)
        {0, 10.8f, 0, 1, true},    // grazes the top edge
        {0, 0, 12, 1, false},      // behind the eye
        {0, 0, 9.5f, 1, true},     // reaches past the near plane
        {0, 0, -2000, 1, false},   // beyond the far plane
        {-1e6f, 0, 0, 1e7f, true}, // huge and far off, still overlapping
    };
    for (const Case& c : cases) {
        float depth = -1;
        EXPECT_EQ(f.Holds(c.x, c.y, c.z, c.r, depth), c.in)
            << c.x << " " << c.y << " " << c.z << " r " << c.r;
    }
    float near = 0, far = 0;
    ASSERT_TRUE(f.Holds(0, 0, 5, 0, near));
    ASSERT_TRUE(f.Holds(3, 1, -40, 0, far));
    EXPECT_FLOAT_EQ(near, 5);
    EXPECT_FLOAT_EQ(far, 50);
}

TEST(FrustumTest, DegenerateMatricesKeepEverything) {
    float depth = 0;
    EXPECT_TRUE(TFrustum::FromMatrix(TMatrix4f{}).Holds(1e9f, -3, 7, 0, depth));
    TMatrix4f broken = Perspective(1);
    broken.m[0][0] = NAN;
    const TFrustum f = TFrustum::FromMatrices(broken, Backed());
    EXPECT_TRUE(f.Holds(0, 0, 0, 1, depth));
    EXPECT_FALSE(f.Holds(0, 0, 12, 1, depth)) << "the planes a NaN does not touch still cut";
}
