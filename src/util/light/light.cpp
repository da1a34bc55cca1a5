#include "util/light/light.h"

#include <cctype>

#include "util/math/view_matrices.h"

namespace {

struct FaceAxes {
    Vector towards, up;
};

// The standard cube-map orientation: GL reads face i with these axes, so each face is rendered
// looking along them.
constexpr FaceAxes FACE_AXES[LIGHT_SHADOW_FACES] = {
    {{1, 0, 0, 1}, {0, -1, 0, 1}},   // GL_TEXTURE_CUBE_MAP_POSITIVE_X
    {{-1, 0, 0, 1}, {0, -1, 0, 1}},  // GL_TEXTURE_CUBE_MAP_NEGATIVE_X
    {{0, 1, 0, 1}, {0, 0, 1, 1}},    // GL_TEXTURE_CUBE_MAP_POSITIVE_Y
    {{0, -1, 0, 1}, {0, 0, -1, 1}},  // GL_TEXTURE_CUBE_MAP_NEGATIVE_Y
    {{0, 0, 1, 1}, {0, -1, 0, 1}},   // GL_TEXTURE_CUBE_MAP_POSITIVE_Z
    {{0, 0, -1, 1}, {0, -1, 0, 1}},  // GL_TEXTURE_CUBE_MAP_NEGATIVE_Z
};

// A cube face sees a quarter turn both ways: 90 degrees wide and high.
constexpr float FACE_FIELD_OF_VIEW = 90.0f;

// The default attenuation aims at this point, a corner of a scene some 20 units across.
constexpr Vector DEFAULT_ATTENUATION_POINT{10.0f, 10.0f, 10.0f, 1.0f};

}  // namespace

Matrix light_face_view(int face) {
    if (face < 0 || face >= LIGHT_SHADOW_FACES) return Matrix();
    return look_at_matrix({0.0f, 0.0f, 0.0f, 1.0f}, FACE_AXES[face].towards, FACE_AXES[face].up);
}

Light::Light() {
    for (int i = 0; i < LIGHT_SHADOW_FACES; ++i) face_views[size_t(i)] = light_face_view(i);
    set_position(position);
    set_shadow_range(shadow_near, shadow_far);
    set_attenuation_towards(DEFAULT_ATTENUATION_POINT);
}

void Light::set_name(const std::string& text) {
    name = text;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
}

std::string Light::get_name() const { return name; }

void Light::set_position(const Vector& p) {
    position = p;
    position_matrix = Matrix::translation(-p.x, -p.y, -p.z);
}

void Light::set_position(float x, float y, float z) { set_position({x, y, z, position.w}); }

void Light::set_attenuation_range(float range) {
    constant_attenuation = 1.0f;
    linear_attenuation = 1.0f / ((range / 2.0f) * 10.0f);
    quadratic_attenuation = 0.0f;
}

void Light::set_attenuation_towards(const Vector& point) {
    const float distance = length(point - position);
    constant_attenuation = 1.0f;
    linear_attenuation = 1.0f / (distance * 10.0f);
    quadratic_attenuation = 0.0f;
}

void Light::set_shadow_range(float near_distance, float far_distance) {
    shadow_near = near_distance;
    shadow_far = far_distance;
    shadow_projection = perspective_matrix(FACE_FIELD_OF_VIEW, 1.0f, near_distance, far_distance);
}

void Light::set_shadow_range_from_size(float size) { set_shadow_range(size * 0.001f, size * 2.0f); }
