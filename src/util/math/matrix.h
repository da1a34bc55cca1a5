#pragma once
// 4 x 4 transforms in the order OpenGL takes them (column-major: element k is column k / 4, row
// k % 4), so that a matrix goes to glLoadMatrixf as it is. Every composition multiplies on the
// right (M <- M * B), as the GL's own matrix calls do; angles are in degrees.
#include "util/math/vector.h"

struct Matrix {
    // The identity.
    Matrix();

    static Matrix translation(float x, float y, float z);
    static Matrix scaling(float x, float y, float z);
    // The matrix glRotatef builds: the axis is normalised first; an axis of no length gives the
    // identity.
    static Matrix rotation(float degrees, float x, float y, float z);

    Matrix operator*(const Matrix& right) const;
    bool operator==(const Matrix& other) const;
    bool operator!=(const Matrix& other) const { return !(*this == other); }

    // M <- M * T, M <- M * S, M <- M * R.
    Matrix& translate(float x, float y, float z);
    Matrix& scale(float x, float y, float z);
    Matrix& rotate(float degrees, float x, float y, float z);

    // (x, y, z, 1) through the matrix, divided by the resulting w; the result's w is 1.
    Vector transform_point(const Vector& p) const;
    // Through the upper-left 3 x 3 only: no translation, no division. Normals go this way too.
    Vector transform_direction(const Vector& d) const;

    // The general inverse, cofactors over the determinant. A singular matrix has none; it gives
    // the identity rather than infinities that would poison every product after it.
    Matrix inverse() const;

    float& operator[](int k) { return m[k]; }
    float operator[](int k) const { return m[k]; }
    const float* data() const { return m; }

    float m[16];
};

// (1 - f) * a + f * b.
float lerp(float a, float b, float f);
// Element by element.
Matrix lerp(const Matrix& a, const Matrix& b, float f);
