#pragma once
// Where a rasta bar's matrix puts the bar, read back without its formula: how far its origin is
// from the ellipse y = 25 sin m, z = 5 cos m in the plane x = 0, the phase m of that place, and the
// phase its own turn about x shows.
#include <cmath>

#include "util/math/matrix.h"

struct BarPlace {
    Vector origin;
    float ellipse;  // (y / 25)^2 + (z / 5)^2: 1 on the ellipse
    float phase;    // m of the origin's place on the ellipse
    float turn;     // how far the bar's own y axis is turned about x
    Vector axis;    // the bar's own x axis
};

inline BarPlace bar_place(const Matrix& matrix) {
    BarPlace place;
    place.origin = matrix.transform_point(Vector{0, 0, 0, 1});
    const float y = place.origin.y / 25, z = place.origin.z / 5;
    place.ellipse = y * y + z * z;
    place.phase = std::atan2(y, z);
    const Vector up = matrix.transform_direction(Vector{0, 1, 0, 0});
    place.turn = std::atan2(up.z, up.y);
    place.axis = matrix.transform_direction(Vector{1, 0, 0, 0});
    return place;
}

// a - b as an angle between -pi and pi.
inline float angle_between(float a, float b) { return std::remainder(a - b, 2 * 3.14159265f); }
