// Frustum.cpp -- the six clip planes of a projection x modelview matrix (Gribb and Hartmann).
#include "engine/math/Frustum.h"

#include <cmath>

TFrustum TFrustum::FromMatrix(const TMatrix4f& clip) {
    TFrustum f;
    // Row i of the matrix is float i of each of the four groups.
    auto row = [&](int i, int k) { return clip.m[k][i]; };
    for (int k = 0; k < 4; ++k) {
        f.Depth[k] = row(3, k);
        for (int axis = 0; axis < 3; ++axis) {
            f.Plane[2 * axis][k] = row(3, k) + row(axis, k);
            f.Plane[2 * axis + 1][k] = row(3, k) - row(axis, k);
        }
    }
    for (auto& p : f.Plane) {
        const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (float& v : p)
            v = n > 0 && std::isfinite(n) ? v / n : 0.0f;
    }
    return f;
}

TFrustum TFrustum::FromMatrices(const TMatrix4f& projection, const TMatrix4f& modelView) {
    TMatrix4f clip;
    MatrixProduct(projection, modelView, clip);
    return FromMatrix(clip);
}

bool TFrustum::Holds(float x, float y, float z, float r, float& depth) const {
    // A little slack, so rounding never drops a sphere that touches the volume.
    const float reach = r + 1e-3f * (1 + r);
    for (const auto& p : Plane)
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < -reach) return false;
    depth = Depth[0] * x + Depth[1] * y + Depth[2] * z + Depth[3];
    return true;
}
