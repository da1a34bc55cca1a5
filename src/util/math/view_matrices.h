#pragma once
// The view and projection matrices the GL utility library builds (gluLookAt, gluPerspective),
// made without a GL context: cameras keep them, and a light's shadow faces are rendered with them.
#include "util/math/matrix.h"

// From `eye` towards `target` with `up` towards the top of the picture: rows side, true up and
// minus forward, then a translation by minus the eye. A zero forward or side vector stays zero, as
// it does in the GL utility library.
Matrix look_at_matrix(const Vector& eye, const Vector& target, const Vector& up);

// Vertical field of view in degrees, width / height, near and far distances. Where the utility
// library leaves the matrix alone (no depth range, no angle, aspect 0) the identity comes back.
Matrix perspective_matrix(float fovy, float aspect, float z_near, float z_far);
