// Vector and matrix operations.
#include "engine/math/qxMatrix.h"

#include <cmath>
#include <gtest/gtest.h>

// Exercises the vector and matrix helpers on ordinary input and on the degenerate cases where a
// formula would divide by zero: each of those has a fixed result that callers can rely on. Tests
// share no state, and most results come back through an argument.
TEST(Matrix, NormalizeZeroAndRegular) {
    TVector3f v{0, 0, 0};
    float len = -1;
    VectorNormalize(v, &len);
    // A zero vector becomes the x axis, while the reported length stays 0.
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(len, 0);
    TVector3f w{0, 3, 4};
    VectorNormalize(w, &len);
    EXPECT_FLOAT_EQ(w.y, 0.6f);
    EXPECT_FLOAT_EQ(w.z, 0.8f);
    EXPECT_FLOAT_EQ(len, 5);
}

TEST(Matrix, RayPlaneParallelLeavesHitAlone) {
    TVector3f hit{7, 7, 7};
    // The ray runs along x at height 1 above the plane y = 0, so the preset 7 must survive.
    EXPECT_EQ(RayPlaneIntersect({0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, &hit), -1);
    EXPECT_EQ(hit.x, 7);
    // A real hit behind the origin at t = -1 reports the same value, with the point written.
    EXPECT_EQ(RayPlaneIntersect({0, 1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, &hit), -1);
    EXPECT_FLOAT_EQ(hit.y, 0);
}

TEST(Matrix, RotateAroundAxis) {
    TVector3f r;
    RotateAroundAxis({1, 0, 0}, {0, 0, 1}, r, M_PI / 2);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    RotateAroundAxis({1, 2, 3}, {0, 0, 0}, r, 0);
    EXPECT_EQ(r.y, 2);
    RotateAroundAxis({0, 1, 0}, {0, 0, 0}, r, M_PI / 2); // zero axis: about x
    EXPECT_NEAR(r.z, 1, 1e-6);
}

TEST(Matrix, InvertSingularAndRotation) {
    TMatrix4f s{};
    // A matrix without an inverse turns into the identity.
    InvertMatrix(s);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(s.m[i][j], i == j ? 1 : 0);
    TMatrix4f rot = IdentityMatrix;
    const float c = std::cos(0.7f), sn = std::sin(0.7f);
    rot.m[0][0] = c;
    rot.m[0][1] = sn;
    rot.m[1][0] = -sn;
    rot.m[1][1] = c;
    // The inverse of a rotation is its transpose, hence the swapped indices below.
    TMatrix4f inv = rot;
    InvertMatrix(inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(inv.m[i][j], rot.m[j][i], 1e-6);
}

TEST(Matrix, RotationPartAndNearness) {
    TMatrix4f m;
    // Entries 1 to 16 are all different, so a misplaced one shows: m[1][2] is 4 + 2 + 1 = 7.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = float(i * 4 + j + 1);
    TMatrix4f r;
    RotationPart(m, r);
    EXPECT_EQ(r.m[3][0], 0);
    EXPECT_EQ(r.m[0][3], 0);
    EXPECT_EQ(r.m[3][3], 1);
    EXPECT_EQ(r.m[1][2], 7);
    // A difference equal to the tolerance is not near.
    EXPECT_FALSE(VectorsNear({0, 0, 0}, {0.01f, 0, 0}, 0.01f));
    EXPECT_TRUE(TexCoordsNear({0, 0}, {0.005f, 0.005f}, 0.01f));
}
