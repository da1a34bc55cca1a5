#pragma once
// Each record kind of a compiled scene, described once for both the writer and the reader
// (internal_format.cpp): its entry name, its variable parts in entry order and its fixed part's
// fields in byte order, with the size the fixed part must come to.
//
// A field's type is its encoding, 32-bit little-endian words back to back: int and float one word,
// bool one int (non-zero is true), Color four floats, Matrix sixteen, Vector three (x, y, z; read
// back with w = 1) unless marked with_w, then four. A variable part is a string with its
// terminating zero or a list of such elements without a count.
#include <cstddef>
#include <tuple>

#include "util/objects3d/objects3d.h"

namespace compiled_layout {

constexpr size_t MATRIX_SIZE = 64;

// A variable part: `member` stored whole in the entry named by the record's name and `suffix`.
template <typename Member>
struct Part {
    const char* suffix;
    Member member;
};

template <typename Member>
constexpr Part<Member> part(const char* suffix, Member member) {
    return {suffix, member};
}

// A Vector field stored with its w.
template <typename Member>
struct WithW {
    Member member;
};

template <typename Member>
constexpr WithW<Member> with_w(Member member) {
    return {member};
}

template <typename Record>
struct Layout;

template <>
struct Layout<Camera> {
    static constexpr const char* kind = "cam";
    static constexpr auto parts = std::make_tuple(part("id", &Camera::name));
    static constexpr auto fixed =
        std::make_tuple(&Camera::matrix, &Camera::xfov, &Camera::yfov, &Camera::znear, &Camera::zfar);
    static constexpr size_t fixed_size = MATRIX_SIZE + 4 * 4;
};

template <>
struct Layout<Light> {
    static constexpr const char* kind = "light";
    static constexpr auto parts = std::make_tuple(part("id", &Light::name));
    // A position with w = 0 is a direction.
    static constexpr auto fixed = std::make_tuple(
        with_w(&Light::position), &Light::spot_direction, &Light::ambient, &Light::diffuse, &Light::specular,
        &Light::constant_attenuation, &Light::linear_attenuation, &Light::quadratic_attenuation,
        &Light::spot_cutoff, &Light::spot_exponent, &Light::type);
    static constexpr size_t fixed_size = 4 * 4 + 3 * 4 + 3 * 16 + 5 * 4 + 4;
};

template <>
struct Layout<Animation> {
    static constexpr const char* kind = "anim";
    static constexpr auto parts = std::make_tuple(
        part("id", &Animation::id), part("target", &Animation::target),
        part("timeline", &Animation::timeline), part("rotation_amount", &Animation::rotation_amount),
        part("translation", &Animation::translation), part("matrix", &Animation::matrix),
        part("interpolation", &Animation::interpolation));
    static constexpr auto fixed =
        std::make_tuple(&Animation::anim_type, &Animation::axis, &Animation::interpolation_stride);
    static constexpr size_t fixed_size = 4 + 3 * 4 + 4;
};

template <>
struct Layout<Material> {
    static constexpr const char* kind = "material";
    static constexpr auto parts = std::make_tuple(part("id", &Material::name), part("fx", &Material::fx),
                                                  part("diff_tex_fname", &Material::diff_tex_fname),
                                                  part("glow_tex_fname", &Material::glow_tex_fname));
    static constexpr auto fixed =
        std::make_tuple(&Material::emission, &Material::ambient, &Material::diffuse, &Material::specular,
                        &Material::color_offset, &Material::shininess);
    static constexpr size_t fixed_size = 5 * 16 + 4;
};

template <>
struct Layout<Controller> {
    static constexpr const char* kind = "controller";
    static constexpr auto parts =
        std::make_tuple(part("id", &Controller::id), part("skin_source", &Controller::skin_source),
                        part("joints", &Controller::joints), part("weights", &Controller::weights),
                        part("vcounts", &Controller::vcounts), part("v", &Controller::v),
                        part("inv_bind_matrices", &Controller::inv_bind_matrices));
    static constexpr auto fixed = std::make_tuple(&Controller::bind_shape_matrix);
    static constexpr size_t fixed_size = MATRIX_SIZE;
};

template <>
struct Layout<Mesh> {
    static constexpr const char* kind = "mesh";
    static constexpr auto parts =
        std::make_tuple(part("id", &Mesh::name), part("vertices", &Mesh::vertices),
                        part("normals", &Mesh::normals), part("texcoords", &Mesh::texcoords));
    static constexpr auto fixed =
        std::make_tuple(&Mesh::vertices_stride, &Mesh::normals_stride, &Mesh::texcoords_stride);
    static constexpr size_t fixed_size = 3 * 4;
};

template <>
struct Layout<GeomObject> {
    static constexpr const char* kind = "geom_object";
    static constexpr auto parts =
        std::make_tuple(part("id", &GeomObject::name), part("material", &GeomObject::material_symbol),
                        part("ivertices", &GeomObject::ivertices), part("inormals", &GeomObject::inormals),
                        part("itexcoords", &GeomObject::itexcoords));
    static constexpr auto fixed =
        std::make_tuple(&GeomObject::mesh_id, &GeomObject::material_index, &GeomObject::textured);
    static constexpr size_t fixed_size = 3 * 4;
};

template <>
struct Layout<Node> {
    static constexpr const char* kind = "node";
    static constexpr auto parts = std::make_tuple(
        part("id", &Node::name), part("children", &Node::children), part("objects", &Node::objects),
        part("controllers", &Node::controllers), part("animations", &Node::animations),
        part("cameras", &Node::cameras), part("lights", &Node::lights));
    static constexpr auto fixed =
        std::make_tuple(&Node::matrix, &Node::joint_depth, &Node::parent, &Node::this_index);
    static constexpr size_t fixed_size = MATRIX_SIZE + 3 * 4;
};

// The scene's record lists in the header's order, one call of `visit` each.
constexpr int KIND_COUNT = 8;

template <typename Scene, typename Visit>
void for_each_kind(Scene& scene, Visit visit) {
    visit(scene.cameras);
    visit(scene.lights);
    visit(scene.animations);
    visit(scene.materials);
    visit(scene.controllers);
    visit(scene.meshes);
    visit(scene.geom_objects);
    visit(scene.nodes);
}

}  // namespace compiled_layout
