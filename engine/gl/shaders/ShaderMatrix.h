// ShaderMatrix.h -- the 4 x 4 single-precision matrices the shader layer keeps for the
// model-view, projection and texture stacks, built as the fixed pipeline builds them, and
// the double-precision arithmetic of the GLU matrix helpers.
#pragma once

#include <array>

// Column-major, as glLoadMatrixf takes them: element (row r, column c) is M[c * 4 + r].
struct TShaderMatrix {
    std::array<float, 16> M = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static TShaderMatrix Identity() { return {}; }
    static TShaderMatrix FromDoubles(const double* m);

    // this * b: the operand on the right is applied to vertices first, as glMultMatrix does.
    TShaderMatrix operator*(const TShaderMatrix& b) const;

    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);
    // Angle in degrees about (x, y, z); no change when the axis has no length.
    static TShaderMatrix Rotation(float angle, float x, float y, float z);
    static TShaderMatrix Ortho(float l, float r, float b, float t, float n, float f);
    static TShaderMatrix Frustum(float l, float r, float b, float t, float n, float f);

    // The image of (x, y, z, w).
    std::array<float, 4> Apply(const std::array<float, 4>& v) const;
    // The inverse transpose of the upper-left 3 x 3 (for normals), column-major, and the
    // factor GL_RESCALE_NORMAL applies (one over the length of the inverse's third row).
    std::array<float, 9> NormalMatrix(float* rescale) const;
};

// gluPerspective's matrix (column-major doubles); false (and m untouched) for a degenerate one.
bool PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar, double* m);
// The inverse of a column-major 4 x 4; false when it is singular.
bool InvertMatrix(const double* m, double* inverse);
// gluProject and gluUnProject: GL_TRUE, or GL_FALSE when the point or matrices are degenerate.
int ProjectPoint(double x, double y, double z, const double* model, const double* proj, const int* view,
                 double* wx, double* wy, double* wz);
int UnProjectPoint(double wx, double wy, double wz, const double* model, const double* proj, const int* view,
                   double* x, double* y, double* z);
