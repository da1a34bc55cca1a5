#pragma once
// One viewpoint: a view matrix and the projection parameters, applied to the GL as a letterboxed
// viewport, a perspective projection and the modelview matrix. Everything but `apply` is plain
// arithmetic (tms_camera_core); `apply` is the GL layer (tms_camera).
#include <string>

#include "util/math/matrix.h"
#include "util/math/vector.h"

// What `apply` hands to the GL, resolved from the camera and the drawing size.
struct CameraProjection {
    int viewport_x, viewport_y, viewport_width, viewport_height;
    float yfov;  // degrees
    float aspect;
    float znear, zfar;  // scaled
};

class Camera {
public:
    Camera();

    // Stored lower-cased.
    void set_name(const std::string& text);
    std::string get_name() const;

    // Keeps the three points and sets `matrix` to the view gluLookAt builds from them.
    void look_at(float eye_x, float eye_y, float eye_z, float target_x, float target_y, float target_z,
                 float up_x, float up_y, float up_z);

    Matrix get_matrix() const { return matrix; }
    void set_matrix(const Matrix& view) { matrix = view; }
    // Where the camera stands in the world: the view's inverse applied to the origin.
    Vector get_position() const;

    void set_xfov(float degrees) { xfov = degrees; }
    float get_xfov() const { return xfov; }
    void set_yfov(float degrees) { yfov = degrees; }
    float get_yfov() const { return yfov; }
    void set_znear(float distance) { znear = distance; }
    void set_zfar(float distance) { zfar = distance; }
    // Near and far for a scene of about `range` units: 0.001 and 10 times it.
    void set_range(float range);

    // A rotation in view space: `matrix` <- R * `matrix`.
    void rotate(float degrees, float x, float y, float z);
    // `matrix` <- `matrix` * T(d * u), u the view-space axis (0, -1, 0), (1, 0, 0) or (0, 0, 1)
    // taken to the world and made unit length. The scene viewer drives these from its keys.
    void move_forward(float d);
    void move_right(float d);
    void move_up(float d);

    // The viewport, field of view and depth range `apply` uses for a drawing area of width x
    // height at `aspect`, near and far multiplied by `scale`. A fixed viewport (all three fields
    // set) replaces the area and the aspect. The picture keeps its aspect: bars above and below
    // in a taller area, at the sides in a wider one. Without a vertical field of view the camera
    // takes xfov / aspect, or 45 degrees without either, and keeps it. Fatal on a size outside
    // 0..10000 or a negative near or far distance.
    CameraProjection projection(int width, int height, float aspect, float scale);

    // Sets viewport, projection and modelview (left selected) for drawing through this camera.
    void apply(int width, int height, float aspect, float scale);

    std::string name;
    Vector eye{0.0f, 10.0f, -150.0f, 1.0f};
    Vector target{0.0f, 0.0f, 0.0f, 1.0f};
    Vector up{0.0f, 0.0f, -1.0f, 1.0f};
    Matrix matrix;
    float xfov = -1.0f;  // degrees; negative: not given
    float yfov = -1.0f;
    float znear = 1.0f;
    float zfar = 1000.0f;
    int viewport_width = -1;  // a fixed viewport when both are 1 or more and viewport_aspect > 0
    int viewport_height = -1;
    float viewport_aspect = -1.0f;

private:
    void move_along(float d, const Vector& view_axis);
};
