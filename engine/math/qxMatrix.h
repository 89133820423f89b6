// Vector and 4x4 matrix math for the engine (radians throughout). A TMatrix4f is stored in
// OpenGL's memory order: M.m[i][j] is float j of group i, group i being OpenGL's column i.
#pragma once

#include "engine/types/qxTypes.h"

struct TMatrix4f {
    float m[4][4] = {};
};

extern TMatrix4f IdentityMatrix;

void SetIdentity(TMatrix4f& M);
float Determinant3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2, float c3);
void VectorCross(const TVector3f& A, const TVector3f& B, TVector3f& C);
float VectorLength(float x, float y, float z);
double VectorLengthD(double x, double y, double z);
// Normalises V in place; a zero vector becomes (1, 0, 0). L receives the length before.
void VectorNormalize(TVector3f& V, float* L = nullptr);
// Ray P + t D against the plane through Q with normal N. Returns t (negative behind the
// origin) and writes the hit point to H; returns -1 and leaves H alone when the ray is parallel.
float RayPlaneIntersect(const TVector3f& P, const TVector3f& D, const TVector3f& Q, const TVector3f& N,
                        TVector3f* H = nullptr);
// R := V turned by Angle about Axis (right-handed); a zero axis means (1, 0, 0).
void RotateAroundAxis(const TVector3f& V, const TVector3f& Axis, TVector3f& R, float Angle);
void VectorAdd(TVector3f& A, const TVector3f& B);
void VectorScale(const TVector3f& V, TVector3f& R, float s);
bool VectorsNear(const TVector3f& A, const TVector3f& B, float eps);
bool TexCoordsNear(const TVector2f& A, const TVector2f& B, float eps);
float Determinant4(const TMatrix4f& M);
void Adjugate(TMatrix4f& M);
// A singular matrix becomes the identity.
void InvertMatrix(TMatrix4f& M);
void RotationPart(const TMatrix4f& M, TMatrix4f& R);
void MatrixRow(const TMatrix4f& M, int i, TVector3f& V);

// Out := A x B for 4x4 matrices of float or double in OpenGL memory order (element c * 4 + r is
// row r of column c). Each element is A(r,0) B(0,c) + A(r,1) B(1,c) + A(r,2) B(2,c) + A(r,3) B(3,c)
// summed from the left in T, the order a GL's own matrix code keeps: the culling and the recorded
// GL calls depend on these exact roundings. Out must not overlap A or B.
template <typename T> void MatrixProduct(const T* A, const T* B, T* Out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            Out[c * 4 + r] = A[r] * B[c * 4] + A[4 + r] * B[c * 4 + 1] + A[8 + r] * B[c * 4 + 2] +
                             A[12 + r] * B[c * 4 + 3];
}
inline void MatrixProduct(const TMatrix4f& A, const TMatrix4f& B, TMatrix4f& Out) {
    MatrixProduct(&A.m[0][0], &B.m[0][0], &Out.m[0][0]);
}

// Out := M x V for a 4-vector V, each row summed from the left. Out must not overlap V.
template <typename T> void MatrixTransform(const T* M, const T* V, T* Out) {
    for (int r = 0; r < 4; ++r)
        Out[r] = M[r] * V[0] + M[4 + r] * V[1] + M[8 + r] * V[2] + M[12 + r] * V[3];
}

// Out := M x (x, y, z, 1): the point's clip or eye coordinates, w in Out[3].
template <typename T> void TransformPoint(const T* M, T x, T y, T z, T* Out) {
    for (int r = 0; r < 4; ++r)
        Out[r] = M[r] * x + M[4 + r] * y + M[8 + r] * z + M[12 + r];
}

// Out := the upper 3 x 3 of M times (x, y, z): a direction (a normal) turned without the
// translation, three rows summed from the left.
template <typename T> void TransformDirection(const T* M, T x, T y, T z, T* Out) {
    for (int r = 0; r < 3; ++r)
        Out[r] = M[r] * x + M[4 + r] * y + M[8 + r] * z;
}
