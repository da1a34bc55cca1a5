/*
 * Builds the camera and projection matrices from plain vectors and numbers, writing each entry at
 * its column-major index so a result can go to the GL as it is; look_at_matrix leaves its last
 * step to Matrix::translate.
 */
#include "util/math/view_matrices.h"

#include <cmath>

Matrix look_at_matrix(const Vector& eye, const Vector& target, const Vector& up) {
    const Vector forward = normalized(target - eye);
    const Vector side = normalized(cross(forward, up));
    // When side and forward are unit and at right angles, their cross product is already of unit
    // length and needs no normalising.
    const Vector true_up = cross(side, forward);

    Matrix view;
    view.m[0] = side.x;
    view.m[4] = side.y;
    view.m[8] = side.z;
    view.m[1] = true_up.x;
    view.m[5] = true_up.y;
    view.m[9] = true_up.z;
    view.m[2] = -forward.x;
    view.m[6] = -forward.y;
    view.m[10] = -forward.z;
    // Multiplying on the right applies the translation first: a point is moved by minus the eye,
    // then turned into the camera's axes.
    return view.translate(-eye.x, -eye.y, -eye.z);
}

Matrix perspective_matrix(float fovy, float aspect, float z_near, float z_far) {
    // In double precision, as the utility library computes it before the GL takes it as floats.
    const double half_angle = double(fovy) / 2.0 * M_PI / 180.0;
    const double depth = double(z_far) - double(z_near);
    const double sine = std::sin(half_angle);
    Matrix projection;
    // Each of these would be a division by zero below.
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0f) return projection;

    const double cotangent = std::cos(half_angle) / sine;
    projection.m[0] = float(cotangent / double(aspect));
    projection.m[5] = float(cotangent);
    projection.m[10] = float(-(double(z_far) + double(z_near)) / depth);
    // Row 3 of column 2: clip w becomes minus the eye-space z, which gives the perspective divide.
    projection.m[11] = -1.0f;
    projection.m[14] = float(-2.0 * double(z_near) * double(z_far) / depth);
    projection.m[15] = 0.0f;
    return projection;
}
