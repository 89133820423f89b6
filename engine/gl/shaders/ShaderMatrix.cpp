// ShaderMatrix.cpp -- matrix building and the GLU projection arithmetic of the shader layer.
#include "engine/gl/shaders/ShaderMatrix.h"

#include <cmath>
#include <numbers>

namespace {

// Builds and applies 4 x 4 column-major matrices in two precisions: floats for TShaderMatrix,
// doubles for the free projection functions. Rotation, Ortho and Frustum start from the identity a
// new TShaderMatrix holds and overwrite the elements that differ, while Translate and Scale change
// the object in place. FromDoubles carries a double result over to floats. ProjectPoint applies
// two matrices in turn and divides by w; UnProjectPoint goes back through the inverse of their
// product.
float& At(TShaderMatrix& m, int row, int col) {
    return m.M[static_cast<size_t>(col) * 4 + static_cast<size_t>(row)];
}

float At(const TShaderMatrix& m, int row, int col) {
    return m.M[static_cast<size_t>(col) * 4 + static_cast<size_t>(row)];
}

// column-major doubles: out = a * b
void MultiplyDoubles(const double* a, const double* b, double* out) {
    // out must not overlap a or b: out[0] is stored first, and a[0] is read again for the next
    // column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] +
                             a[12 + r] * b[c * 4 + 3];
}

void ApplyDoubles(const double* m, const double* in, double* out) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

} // namespace

TShaderMatrix TShaderMatrix::FromDoubles(const double* m) {
    TShaderMatrix out;
    for (size_t i = 0; i < 16; ++i)
        out.M[i] = static_cast<float>(m[i]);
    return out;
}

TShaderMatrix TShaderMatrix::operator*(const TShaderMatrix& b) const {
    TShaderMatrix p;
    for (int r = 0; r < 4; ++r) {
        const float a0 = At(*this, r, 0), a1 = At(*this, r, 1), a2 = At(*this, r, 2), a3 = At(*this, r, 3);
        for (int c = 0; c < 4; ++c)
            At(p, r, c) = a0 * At(b, 0, c) + a1 * At(b, 1, c) + a2 * At(b, 2, c) + a3 * At(b, 3, c);
    }
    return p;
}

// Multiplies by a translation on the right, which alters the last column alone. The move passes
// through what the matrix already does: after Scale(2, 2, 2) on an identity, Translate(1, 0, 0)
// stores 2 in M[12].
void TShaderMatrix::Translate(float x, float y, float z) {
    for (size_t r = 0; r < 4; ++r)
        M[12 + r] = M[r] * x + M[4 + r] * y + M[8 + r] * z + M[12 + r];
}

// Multiplies by a scale on the right, so the translation column stays. After a Translate by 5 in
// x, Scale(2, 1, 1) takes x = 1 to 2 + 5 = 7.
void TShaderMatrix::Scale(float x, float y, float z) {
    for (size_t r = 0; r < 4; ++r) {
        M[r] *= x;
        M[4 + r] *= y;
        M[8 + r] *= z;
    }
}

TShaderMatrix TShaderMatrix::Rotation(float angle, float x, float y, float z) {
    const double radians = double(angle) * std::numbers::pi / 180.0;
    const auto s = static_cast<float>(std::sin(radians));
    const auto c = static_cast<float>(std::cos(radians));
    TShaderMatrix m;
    // A rotation about one axis is written out directly, so that it is exact where it can be.
    if (x == 0 && y == 0 && z != 0) {
        At(m, 0, 0) = c;
        At(m, 1, 1) = c;
        // Only the sign of z counts here, not its length. At 90 degrees a positive z takes the x
        // axis to y, a negative one takes it to -y.
        At(m, 0, 1) = z < 0 ? s : -s;
        At(m, 1, 0) = z < 0 ? -s : s;
        return m;
    }
    if (x == 0 && z == 0 && y != 0) {
        At(m, 0, 0) = c;
        At(m, 2, 2) = c;
        At(m, 0, 2) = y < 0 ? -s : s;
        At(m, 2, 0) = y < 0 ? s : -s;
        return m;
    }
    if (y == 0 && z == 0 && x != 0) {
        At(m, 1, 1) = c;
        At(m, 2, 2) = c;
        At(m, 1, 2) = x < 0 ? s : -s;
        At(m, 2, 1) = x < 0 ? -s : s;
        return m;
    }
    const float mag = std::sqrt(x * x + y * y + z * z);
    // Guards the divisions below. It stands after the single-axis cases, so (0, 0, 0.00001) still
    // turns fully while (0.00001, 0.00001, 0) gives the identity.
    if (mag <= 1.0e-4F) return m;
    x /= mag;
    y /= mag;
    z /= mag;
    // The fourth row and column stay the identity's. For 120 degrees about (1, 1, 1), c = -0.5 and
    // oneC = 1.5, so the diagonal is 1.5 / 3 - 0.5 = 0 and, up to rounding, x goes to y, y to z
    // and z to x.
    const float oneC = 1.0F - c;
    At(m, 0, 0) = oneC * x * x + c;
    At(m, 0, 1) = oneC * x * y - z * s;
    At(m, 0, 2) = oneC * z * x + y * s;
    At(m, 1, 0) = oneC * x * y + z * s;
    At(m, 1, 1) = oneC * y * y + c;
    At(m, 1, 2) = oneC * y * z - x * s;
    At(m, 2, 0) = oneC * z * x - y * s;
    At(m, 2, 1) = oneC * y * z + x * s;
    At(m, 2, 2) = oneC * z * z + c;
    return m;
}

// Takes l..r, b..t and eye z from -n to -f each onto -1..1. With l = 0 and r = 800 the x scale is
// 0.0025 and the offset -1, so x = 400 lands on 0. The bounds of each pair must differ, as their
// differences are divisors.
TShaderMatrix TShaderMatrix::Ortho(float l, float r, float b, float t, float n, float f) {
    TShaderMatrix m;
    At(m, 0, 0) = 2.0F / (r - l);
    At(m, 0, 3) = -(r + l) / (r - l);
    At(m, 1, 1) = 2.0F / (t - b);
    At(m, 1, 3) = -(t + b) / (t - b);
    At(m, 2, 2) = -2.0F / (f - n);
    At(m, 2, 3) = -(f + n) / (f - n);
    return m;
}

TShaderMatrix TShaderMatrix::Frustum(float l, float r, float b, float t, float n, float f) {
    TShaderMatrix m;
    At(m, 0, 0) = (2.0F * n) / (r - l);
    At(m, 0, 2) = (r + l) / (r - l);
    At(m, 1, 1) = (2.0F * n) / (t - b);
    At(m, 1, 2) = (t + b) / (t - b);
    At(m, 2, 2) = -(f + n) / (f - n);
    At(m, 2, 3) = -(2.0F * f * n) / (f - n);
    // Makes clip w equal to minus eye z, for which the identity's 1 in the corner has to go too.
    // With n = 1 and f = 3 the depth row holds -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
    At(m, 3, 2) = -1;
    At(m, 3, 3) = 0;
    return m;
}

std::array<float, 4> TShaderMatrix::Apply(const std::array<float, 4>& v) const {
    std::array<float, 4> out{};
    for (size_t r = 0; r < 4; ++r)
        out[r] = M[r] * v[0] + M[4 + r] * v[1] + M[8 + r] * v[2] + M[12 + r] * v[3];
    return out;
}

std::array<float, 9> TShaderMatrix::NormalMatrix(float* rescale) const {
    const double a = M[0], b = M[4], c = M[8], d = M[1], e = M[5], f = M[9], g = M[2], h = M[6], i = M[10];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    std::array<float, 9> n{};
    // A singular matrix has no inverse: the normal matrix comes back as zeros and the factor as 1.
    if (det == 0) {
        if (rescale) *rescale = 1;
        return n;
    }
    // inv = adj / det (row-major below); the normal matrix is its transpose, stored
    // column-major, which is inv stored row-major.
    const std::array<double, 9> inv = {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                                       (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                                       (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    for (size_t k = 0; k < 9; ++k)
        n[k] = static_cast<float>(inv[k]);
    if (rescale) {
        // A uniform scale by 2 leaves 0.5 in the inverse's third row, so the factor is 1 / 0.5 =
        // 2, which undoes the shrinking of the normals.
        const double len = std::sqrt(inv[6] * inv[6] + inv[7] * inv[7] + inv[8] * inv[8]);
        *rescale = len > 0 ? static_cast<float>(1.0 / len) : 1.0F;
    }
    return n;
}

bool PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar, double* m) {
    const double radians = fovy / 2 * std::numbers::pi / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return false;
    const double cotangent = std::cos(radians) / sine;
    for (int k = 0; k < 16; ++k)
        m[k] = 0;
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    return true;
}

bool InvertMatrix(const double* m, double* inverse) {
    // The cofactors go to a local array, so inverse may be the same array as m, and it keeps its
    // contents when the matrix is singular.
    std::array<double, 16> inv{};
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero counts as singular: a diagonal of 0.001 has a determinant near 1e-12 and
    // is still inverted.
    if (det == 0) return false;
    for (size_t k = 0; k < 16; ++k)
        inverse[k] = inv[k] / det;
    return true;
}

int ProjectPoint(double x, double y, double z, const double* model, const double* proj, const int* view,
                 double* wx, double* wy, double* wz) {
    const std::array<double, 4> in = {x, y, z, 1.0};
    std::array<double, 4> eye{}, clip{};
    ApplyDoubles(model, in.data(), eye.data());
    ApplyDoubles(proj, eye.data(), clip.data());
    // A w of 0 has no window position, and the outputs are left unwritten. A negative w is still
    // projected.
    if (clip[3] == 0.0) return 0;
    // Maps -1..1 to 0..1 before the viewport (x, y, width, height) is applied: with x = 0 and
    // width 800, a divided x of 0.5 becomes 0.75 and then 600.
    for (size_t k = 0; k < 3; ++k)
        clip[k] = clip[k] / clip[3] * 0.5 + 0.5;
    *wx = clip[0] * view[2] + view[0];
    *wy = clip[1] * view[3] + view[1];
    *wz = clip[2];
    return 1;
}

int UnProjectPoint(double wx, double wy, double wz, const double* model, const double* proj, const int* view,
                   double* x, double* y, double* z) {
    std::array<double, 16> final{}, inverse{};
    // proj stands on the left because model acts first; one inverse then leads from clip space
    // straight to object space.
    MultiplyDoubles(proj, model, final.data());
    if (!InvertMatrix(final.data(), inverse.data())) return 0;
    // The viewport steps of ProjectPoint run backwards: 600 in a width of 800 gives 0.75 * 2 - 1 =
    // 0.5. Width and height are divisors and must not be 0.
    std::array<double, 4> in = {(wx - view[0]) / view[2] * 2 - 1, (wy - view[1]) / view[3] * 2 - 1,
                                wz * 2 - 1, 1.0};
    std::array<double, 4> out{};
    ApplyDoubles(inverse.data(), in.data(), out.data());
    // With w set to 1 the point is known only up to a factor, which dividing by out[3] removes.
    if (out[3] == 0.0) return 0;
    *x = out[0] / out[3];
    *y = out[1] / out[3];
    *z = out[2] / out[3];
    return 1;
}
