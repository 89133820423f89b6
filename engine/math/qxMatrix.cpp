// Vector and matrix math.
#include "engine/math/qxMatrix.h"

#include <cmath>

namespace {
// Determinant of M without group gi and float fj.
float Minor(const TMatrix4f& M, int gi, int fj) {
    // Collects the nine floats left over, group by group. Determinant3 then sees groups as rows,
    // which is harmless because a determinant does not change under transposition.
    float v[9];
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == gi) continue;
        for (int j = 0; j < 4; ++j) {
            if (j == fj) continue;
            v[k++] = M.m[i][j];
        }
    }
    return Determinant3(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}
} // namespace

// Writable by everyone, yet InvertMatrix and RotationPart copy from it, so a caller that changes
// it changes their results too.
TMatrix4f IdentityMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

void SetIdentity(TMatrix4f& M) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            M.m[i][j] = i == j ? 1.0f : 0.0f;
}

float Determinant3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2, float c3) {
    return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
}

void VectorCross(const TVector3f& A, const TVector3f& B, TVector3f& C) {
    // Built in a local first, so C may be the same vector as A or B.
    TVector3f r{A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x};
    C = r;
}

float VectorLength(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

double VectorLengthD(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

void VectorNormalize(TVector3f& V, float* L) {
    float len = VectorLength(V.x, V.y, V.z);
    // L is written before V changes, and for a zero vector it receives 0 although V leaves with
    // length 1.
    if (L) *L = len;
    if (len > 0) {
        float k = 1.0f / len;
        V = TVector3f{V.x * k, V.y * k, V.z * k};
    } else {
        V = TVector3f{1, 0, 0};
    }
}

float RayPlaneIntersect(const TVector3f& P, const TVector3f& D, const TVector3f& Q, const TVector3f& N,
                        TVector3f* H) {
    // a places the plane along N, b is how far P is from it and c how fast D closes that gap. All
    // scale with N, so N need not be of unit length. With P (0, 0, 5), D (0, 0, -1), Q at the
    // origin and N (0, 0, 2), b is -10, c is -2 and t is 5.
    float a = N.x * Q.x + N.y * Q.y + N.z * Q.z;
    float b = a - (N.x * P.x + N.y * P.y + N.z * P.z);
    float c = N.x * D.x + N.y * D.y + N.z * D.z;
    if (c == 0) return -1;
    float t = b / c;
    if (H) *H = TVector3f{P.x + t * D.x, P.y + t * D.y, P.z + t * D.z};
    return t;
}

void RotateAroundAxis(const TVector3f& V, const TVector3f& Axis, TVector3f& R, float Angle) {
    if (Angle == 0) {
        R = V;
        return;
    }
    // Works on a copy, since the caller's axis need not be of unit length but the rotation terms
    // below require it. A quarter turn of (1, 0, 0) about (0, 0, 1) gives (0, 1, 0).
    TVector3f u = Axis;
    VectorNormalize(u);
    const float c = std::cos(Angle), s = std::sin(Angle), k = 1 - c;
    TVector3f r;
    r.x = (k * u.x * u.x + c) * V.x + (k * u.x * u.y - s * u.z) * V.y + (k * u.x * u.z + s * u.y) * V.z;
    r.y = (k * u.x * u.y + s * u.z) * V.x + (k * u.y * u.y + c) * V.y + (k * u.y * u.z - s * u.x) * V.z;
    r.z = (k * u.x * u.z - s * u.y) * V.x + (k * u.y * u.z + s * u.x) * V.y + (k * u.z * u.z + c) * V.z;
    R = r;
}

void VectorAdd(TVector3f& A, const TVector3f& B) {
    A.x += B.x;
    A.y += B.y;
    A.z += B.z;
}

void VectorScale(const TVector3f& V, TVector3f& R, float s) {
    R = TVector3f{V.x * s, V.y * s, V.z * s};
}

bool VectorsNear(const TVector3f& A, const TVector3f& B, float eps) {
    return std::fabs(A.x - B.x) < eps && std::fabs(A.y - B.y) < eps && std::fabs(A.z - B.z) < eps;
}

bool TexCoordsNear(const TVector2f& A, const TVector2f& B, float eps) {
    return std::fabs(A.x - B.x) < eps && std::fabs(A.y - B.y) < eps;
}

float Determinant4(const TMatrix4f& M) {
    return M.m[0][0] * Minor(M, 0, 0) - M.m[0][1] * Minor(M, 0, 1) + M.m[0][2] * Minor(M, 0, 2) -
           M.m[0][3] * Minor(M, 0, 3);
}

void Adjugate(TMatrix4f& M) {
    // The minors must come from the untouched matrix, because the loop overwrites M as it goes.
    const TMatrix4f src = M;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sign = ((i + j) % 2 == 0) ? 1.0f : -1.0f;
            // The indices are swapped on purpose: the adjugate is the transposed matrix of
            // cofactors.
            M.m[i][j] = sign * Minor(src, j, i);
        }
}

void InvertMatrix(TMatrix4f& M) {
    // Must be taken before Adjugate overwrites M.
    const float d = Determinant4(M);
    // Below the smallest normal float, so small scales still invert: 0.001 on three axes gives a
    // determinant near 1e-9.
    const float tiny = 1e-40f;
    if (std::fabs(d) < tiny) {
        M = IdentityMatrix;
        return;
    }
    Adjugate(M);
    const float k = 1.0f / d;
    for (auto& group : M.m)
        for (float& v : group)
            v *= k;
}

void RotationPart(const TMatrix4f& M, TMatrix4f& R) {
    // Starting from the identity clears the translation, and the local lets R be M itself.
    TMatrix4f r = IdentityMatrix;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = M.m[i][j];
    R = r;
}

void MatrixRow(const TMatrix4f& M, int i, TVector3f& V) {
    V = TVector3f{M.m[i][0], M.m[i][1], M.m[i][2]};
}
