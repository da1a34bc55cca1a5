#pragma once
// Points and directions of the 3D code: four single-precision floats.

// x, y, z and w; w is 1 for points (and 0 for a directional light's position).
struct Vector {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// Three-component arithmetic; w plays no part and the results carry w = 1.
Vector operator+(const Vector& a, const Vector& b);
Vector operator-(const Vector& a, const Vector& b);
Vector operator*(float s, const Vector& v);
float dot(const Vector& a, const Vector& b);
Vector cross(const Vector& a, const Vector& b);
float length(const Vector& v);
// A vector of length zero stays zero: it has no direction to keep.
Vector normalized(const Vector& v);
