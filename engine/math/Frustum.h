// The view volume as six planes, for leaving out what cannot reach the screen.
#pragma once

#include "engine/math/qxMatrix.h"

struct TFrustum {
    // a x + b y + c z + d >= 0 inside; (a, b, c) of unit length, or all zero for a plane that
    // a degenerate matrix leaves undefined (such a plane keeps everything).
    float Plane[6][4] = {};
    // The clip w row: for a perspective projection the distance in front of the eye.
    float Depth[4] = {};

    // From the combined matrix projection x modelview (OpenGL memory order).
    static TFrustum FromMatrix(const TMatrix4f& clip);
    // From a projection and a modelview matrix.
    static TFrustum FromMatrices(const TMatrix4f& projection, const TMatrix4f& modelView);

    // True when a sphere around (x, y, z) of radius r reaches into the volume; depth is then
    // the distance of its centre from the eye.
    bool Holds(float x, float y, float z, float r, float& depth) const;
};
