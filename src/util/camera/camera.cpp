#include "util/camera/camera.h"

#include <cctype>

#include "util/error/error.h"
#include "util/math/view_matrices.h"

namespace {

// Larger sizes can only come from corrupted state; no display is that big.
constexpr int MAX_DRAWING_SIZE = 10000;
constexpr float DEFAULT_YFOV = 45.0f;

}  // namespace

Camera::Camera() = default;

void Camera::set_name(const std::string& text) {
    name = text;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
}

std::string Camera::get_name() const { return name; }

void Camera::look_at(float eye_x, float eye_y, float eye_z, float target_x, float target_y, float target_z,
                     float up_x, float up_y, float up_z) {
    eye = {eye_x, eye_y, eye_z, 1.0f};
    target = {target_x, target_y, target_z, 1.0f};
    up = {up_x, up_y, up_z, 1.0f};
    matrix = look_at_matrix(eye, target, up);
}

Vector Camera::get_position() const { return matrix.inverse().transform_point({0.0f, 0.0f, 0.0f, 1.0f}); }

void Camera::set_range(float range) {
    znear = range * 0.001f;
    zfar = range * 10.0f;
}

void Camera::rotate(float degrees, float x, float y, float z) {
    matrix = Matrix::rotation(degrees, x, y, z) * matrix;
}

void Camera::move_along(float d, const Vector& view_axis) {
    const Vector world = normalized(matrix.inverse().transform_direction(view_axis));
    matrix.translate(d * world.x, d * world.y, d * world.z);
}

void Camera::move_forward(float d) { move_along(d, {0.0f, -1.0f, 0.0f, 1.0f}); }

void Camera::move_right(float d) { move_along(d, {1.0f, 0.0f, 0.0f, 1.0f}); }

void Camera::move_up(float d) { move_along(d, {0.0f, 0.0f, 1.0f, 1.0f}); }

CameraProjection Camera::projection(int width, int height, float aspect, float scale) {
    if (width < 0 || height < 0 || width > MAX_DRAWING_SIZE || height > MAX_DRAWING_SIZE)
        report_fatal_error("Sanity check failed on width/height " << width << "/" << height);

    if (viewport_width >= 1 && viewport_height >= 1 && viewport_aspect > 0.0f) {
        width = viewport_width;
        height = viewport_height;
        aspect = viewport_aspect;
    }
    if (height == 0) height = 1;

    CameraProjection p{};
    // Single precision: 1280 / (16 / 9.0f) is 720 here, as the picture's height should be.
    const float picture_height = float(width) / aspect;
    if (picture_height <= float(height)) {
        p.viewport_width = width;
        p.viewport_height = int(picture_height);
        p.viewport_y = (height - p.viewport_height) / 2;
    } else {
        // A wider area: a viewport as wide as the area would reach above and below it and crop
        // the picture, so it keeps the area's height and gets bars at the sides instead.
        p.viewport_height = height;
        p.viewport_width = int(float(height) * aspect);
        p.viewport_x = (width - p.viewport_width) / 2;
    }

    if (yfov < 0.0f) yfov = xfov >= 0.0f ? xfov / aspect : DEFAULT_YFOV;
    if (znear < 0.0f || zfar < 0.0f) report_fatal_error("Invalid znear/zfar of " << znear << "/" << zfar);

    p.yfov = yfov;
    p.aspect = aspect;
    p.znear = znear * scale;
    p.zfar = zfar * scale;
    return p;
}
