#pragma once
// One fixed-function light and its omnidirectional shadow map: a depth cube map rendered one face
// at a time through a framebuffer of its own. The parameters, matrices and ranges are plain
// arithmetic (tms_light_core); what touches the GL (apply, the shadow map and its faces) is the GL
// layer (tms_light).
#include <array>
#include <cstdint>
#include <string>

#include "util/math/color.h"
#include "util/math/matrix.h"
#include "util/math/vector.h"

// Light types.
constexpr int LIGHT_TYPE_POINT = 1;
constexpr int LIGHT_TYPE_DIRECTIONAL = 2;
constexpr int LIGHT_TYPE_AMBIENT = 3;

// The cube faces, in the order of GL_TEXTURE_CUBE_MAP_POSITIVE_X + i.
constexpr int LIGHT_SHADOW_FACES = 6;

// The view of cube face `face` from the origin: towards +x, -x, +y, -y, +z, -z with the up vector
// of the standard cube-map orientation, so that a face rendered with it is read back by the
// world-space direction from the light. The identity for a face outside 0..5.
Matrix light_face_view(int face);

class Light {
public:
    Light();

    // Stored lower-cased.
    void set_name(const std::string& text);
    std::string get_name() const;

    // Both rebuild `position_matrix`; the second keeps w.
    void set_position(const Vector& p);
    void set_position(float x, float y, float z);
    Vector get_position() const { return position; }
    void set_spot_direction(const Vector& d) { spot_direction = d; }
    Vector get_spot_direction() const { return spot_direction; }
    void set_ambient(const Color& c) { ambient = c; }
    Color get_ambient() const { return ambient; }
    void set_diffuse(const Color& c) { diffuse = c; }
    Color get_diffuse() const { return diffuse; }
    void set_specular(const Color& c) { specular = c; }
    Color get_specular() const { return specular; }
    void set_constant_attenuation(float a) { constant_attenuation = a; }
    float get_constant_attenuation() const { return constant_attenuation; }
    void set_linear_attenuation(float a) { linear_attenuation = a; }
    float get_linear_attenuation() const { return linear_attenuation; }
    void set_quadratic_attenuation(float a) { quadratic_attenuation = a; }
    float get_quadratic_attenuation() const { return quadratic_attenuation; }
    void set_spot_cutoff(float degrees) { spot_cutoff = degrees; }
    float get_spot_cutoff() const { return spot_cutoff; }
    void set_spot_exponent(float e) { spot_exponent = e; }
    float get_spot_exponent() const { return spot_exponent; }
    int get_type() const { return type; }

    // Linear fall-off for a scene `range` units across: constant 1, linear 1 / ((range / 2) * 10),
    // quadratic 0.
    void set_attenuation_range(float range);
    // The same rule for the distance from the light to `point`: linear 1 / (distance * 10).
    void set_attenuation_towards(const Vector& point);

    // Near and far of every cube face, with its 90-degree projection.
    void set_shadow_range(float near_distance, float far_distance);
    // For a scene of about `size` units: near 0.001 and far 2 times it.
    void set_shadow_range_from_size(float size);
    Matrix get_shadow_projection() const { return shadow_projection; }
    Matrix get_position_matrix() const { return position_matrix; }

    // GL layer. Sets GL light `index` from the fields (types 1 and 2; the position goes through the
    // current modelview matrix) or the global ambient colour (type 3); any other type is fatal.
    void apply(int index);
    // Stores the flag; on, the shadow map is made unless it exists.
    void set_shadows(bool on);
    // A new drawing size makes the faces as wide as `width`, when the map exists.
    void set_shadow_viewport(int width, int height);
    void create_shadow_map();
    // Starts drawing the depth of cube face `face` (0..5) with the light at the origin; the state
    // it changes is saved, pushed or restored by end_shadow_face. Both do nothing with shadows off,
    // and begin_shadow_face nothing for a face outside 0..5.
    void begin_shadow_face(int face);
    void end_shadow_face();
    // The faces are kept from an earlier frame: sets what a face pass leaves set outside the groups
    // it pushes (the cull-face mode, the polygon offset), so that the state after a render is the
    // same whether the faces were drawn or kept. Nothing with shadows off.
    void keep_shadow_faces() const;
    // Enables cube-map texturing with the shadow map on the active unit.
    void bind_shadow_map() const;

    std::string name;
    Vector position{0.0f, 0.0f, 0.0f, 1.0f};  // w = 0: directional
    Matrix position_matrix;                   // translation by -position: the light to the origin
    std::array<Matrix, LIGHT_SHADOW_FACES> face_views;
    Matrix shadow_projection;
    Vector spot_direction{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambient{0.002f, 0.002f, 0.002f, 1.0f};
    Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    float constant_attenuation = 1.0f;
    float linear_attenuation = 0.0f;  // the constructor aims it at (10, 10, 10)
    float quadratic_attenuation = 0.0f;
    float spot_cutoff = 180.0f;  // degrees; 180: no cone
    float spot_exponent = 0.0f;
    int type = LIGHT_TYPE_POINT;
    bool shadows = false;
    float shadow_near = 0.01f;
    float shadow_far = 20.0f;
    int shadow_size = 1024;        // texels along each face's edge
    unsigned int shadow_cube = 0;  // GL texture name
    unsigned int shadow_fbo = 0;   // GL framebuffer name
    // Counts the cube maps made for this light: a new map holds nothing drawn yet.
    unsigned int shadow_map_generation = 0;
    // What the six faces were last drawn from (see Objects3D's depth pass signature); 0: unknown.
    std::uint64_t faces_signature = 0;
    int shadow_viewport_width = 0;
    int shadow_viewport_height = 0;
    int saved_framebuffer = 0;
    int saved_draw_buffer = 0;
    int saved_read_buffer = 0;
    int saved_viewport[4] = {0, 0, 0, 0};

private:
    // A face is begun and not yet ended: end_shadow_face undoes only a begin that happened, so a
    // refused begin (face 6) followed by its end leaves the GL state alone.
    bool face_begun_ = false;
};
