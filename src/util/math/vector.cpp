/*
 * Builds each result from x, y and z alone and sets w to 1, whatever w the inputs carry.
 */
#include "util/math/vector.h"

#include <cmath>

Vector operator+(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 1.0f}; }

Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

Vector operator*(float s, const Vector& v) { return {s * v.x, s * v.y, s * v.z, 1.0f}; }

float dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1.0f};
}

float length(const Vector& v) { return std::sqrt(dot(v, v)); }

Vector normalized(const Vector& v) {
    const float l = length(v);
    // Dividing a zero vector by its zero length would give NaNs in every component, so it comes
    // back as it is.
    if (l == 0.0f) return {v.x, v.y, v.z, 1.0f};
    return {v.x / l, v.y / l, v.z / l, 1.0f};
}
