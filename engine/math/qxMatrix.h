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
