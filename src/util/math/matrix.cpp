/*
 * Column-major 4x4 matrices in the layout glLoadMatrixf takes: element m[column * 4 + row], with
 * the translation in m[12..14]. Factories build translation, scaling and axis-angle rotation from
 * the identity. The in-place translate, scale and rotate multiply on the right, so the new
 * transform reaches a point before the existing one. Points are divided by w, directions use only
 * the upper 3x3, and inverse gives the identity for a singular matrix.
 */
#include "util/math/matrix.h"

#include <cmath>

namespace {

// Degrees to radians, in the single precision the GL's own rotation uses.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// A normalised axis shorter than this has no direction worth rotating about.
constexpr float MIN_AXIS_LENGTH = 0.0001f;

}  // namespace

// The identity, listed column by column.
Matrix::Matrix() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix Matrix::translation(float x, float y, float z) {
    Matrix t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Matrix Matrix::scaling(float x, float y, float z) {
    Matrix s;
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return s;
}

Matrix Matrix::rotation(float degrees, float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    // A zero axis is left as it is; it then fails the length test below and yields the identity.
    if (l > 0.0f) {
        x /= l;
        y /= l;
        z /= l;
    }
    // Also false for NaN, which an infinite axis leaves behind.
    if (!(std::sqrt(x * x + y * y + z * z) >= MIN_AXIS_LENGTH)) return Matrix();

    // The axis-angle rotation. For 90 degrees about z, c = 0, s = 1 and t = 1, so m[0] = 0, m[1] =
    // 1, m[4] = -1 and m[5] = 0: the x axis turns onto y.
    const float angle = degrees * DEGREES_TO_RADIANS;
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Matrix r;
    r.m[0] = c + t * x * x;
    r.m[1] = t * x * y + z * s;
    r.m[2] = t * x * z - y * s;
    r.m[4] = t * x * y - z * s;
    r.m[5] = c + t * y * y;
    r.m[6] = t * y * z + x * s;
    r.m[8] = t * x * z + y * s;
    r.m[9] = t * y * z - x * s;
    r.m[10] = c + t * z * z;
    return r;
}

// Entry (row, column) is this matrix's row dotted with right's column. So (A * B) applied to a
// point is A(B p): right acts first.
Matrix Matrix::operator*(const Matrix& right) const {
    Matrix product;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * right.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    return product;
}

// Exact element comparison: -0 equals 0, and a matrix holding NaN is unequal even to itself.
bool Matrix::operator==(const Matrix& other) const {
    for (int k = 0; k < 16; ++k)
        if (m[k] != other.m[k]) return false;
    return true;
}

// Multiplies on the right. For example, identity.translate(1, 0, 0).scale(2, 2, 2) maps (1, 0, 0)
// to (3, 0, 0): scaled first, then moved.
Matrix& Matrix::translate(float x, float y, float z) { return *this = *this * translation(x, y, z); }

Matrix& Matrix::scale(float x, float y, float z) { return *this = *this * scaling(x, y, z); }

Matrix& Matrix::rotate(float degrees, float x, float y, float z) {
    return *this = *this * rotation(degrees, x, y, z);
}

// The divide by w turns a projection's clip coordinates into normalised device coordinates. For an
// affine matrix w is 1 and the divide changes nothing.
Vector Matrix::transform_point(const Vector& p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return {x / w, y / w, z / w, 1.0f};
}

// Translation and the bottom row are ignored; the returned w is set to 1.
Vector Matrix::transform_direction(const Vector& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z, 1.0f};
}

Matrix Matrix::inverse() const {
    // The adjugate by cofactors (the transposed cofactor matrix), written out.
    float inv[16];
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

    // Laplace expansion along the first column, reusing the cofactors already in inv.
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix result;
    // A zero or non-finite determinant returns the identity instead of dividing, so callers cannot
    // tell this apart from inverting an identity.
    if (determinant == 0.0f || !std::isfinite(determinant)) return result;
    for (int k = 0; k < 16; ++k) result.m[k] = inv[k] / determinant;
    return result;
}

// f = 0 yields a and f = 1 yields b; values outside 0..1 extrapolate.
float lerp(float a, float b, float f) { return (1.0f - f) * a + f * b; }

// Blends element by element, so the result need not be a rotation. Halfway between the identity
// and 180 degrees about z, m[0] and m[5] are both 0, collapsing x and y.
Matrix lerp(const Matrix& a, const Matrix& b, float f) {
    Matrix result;
    for (int k = 0; k < 16; ++k) result.m[k] = lerp(a.m[k], b.m[k], f);
    return result;
}
