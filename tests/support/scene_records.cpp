/*
 * Compares two scenes list by list and field by field with gtest expectations. Every float is
 * turned into its bit pattern first, so the comparison is exact and two NaNs match only when their
 * bits do. compare_lists checks the lengths of the two lists, then compares element pairs under a
 * SCOPED_TRACE, so each failure names the kind and index of its record. Each object's mesh pointer
 * is also checked to point into the actual scene's own mesh list.
 */
#include "scene_records.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The raw bits, so that a float that changed in any way, even to an equal value of another sign, shows.
uint32_t bits(float value) {
    uint32_t b;
    // memcpy copies the float's four bytes into an integer without type-punning through a pointer.
    std::memcpy(&b, &value, 4);
    return b;
}

std::vector<uint32_t> bits(const std::vector<float>& values) {
    std::vector<uint32_t> out;
    for (float v : values) out.push_back(bits(v));
    return out;
}

// Takes all 16 matrix floats in their storage order.
std::vector<uint32_t> bits(const Matrix& m) { return bits(std::vector<float>(m.m, m.m + 16)); }

// with_w chooses whether the fourth component counts; spot directions, axes and translations are
// compared on x, y and z only.
std::vector<uint32_t> bits(const Vector& v, bool with_w) {
    return with_w ? bits(std::vector<float>{v.x, v.y, v.z, v.w}) : bits(std::vector<float>{v.x, v.y, v.z});
}

std::vector<uint32_t> bits(const Color& c) { return bits(std::vector<float>{c.r, c.g, c.b, c.a}); }

template <typename T, typename Compare>
void compare_lists(const char* kind, const std::vector<std::unique_ptr<T>>& expected,
                   const std::vector<std::unique_ptr<T>>& actual, Compare compare) {
    // A failed ASSERT returns only from compare_lists, so the caller still goes on to the next
    // kind of record.
    ASSERT_EQ(expected.size(), actual.size()) << kind << " count";
    for (size_t i = 0; i < expected.size(); ++i) {
        // The trace, for example "mesh 2", is attached to every failure raised inside compare.
        SCOPED_TRACE(std::string(kind) + " " + std::to_string(i));
        compare(*expected[i], *actual[i]);
    }
}

}  // namespace

// e is the expected scene and a the actual one. Each record kind has its own compare_lists call,
// so every kind is compared even when an earlier one fails.
void expect_same_records(const Objects3D& e, const Objects3D& a) {
    compare_lists("camera", e.cameras, a.cameras, [](const Camera& x, const Camera& y) {
        EXPECT_EQ(x.get_name(), y.get_name());
        EXPECT_EQ(bits(x.matrix), bits(y.matrix));
        EXPECT_EQ(bits(std::vector<float>{x.xfov, x.yfov, x.znear, x.zfar}),
                  bits(std::vector<float>{y.xfov, y.yfov, y.znear, y.zfar}));
    });
    compare_lists("light", e.lights, a.lights, [](const Light& x, const Light& y) {
        EXPECT_EQ(x.get_name(), y.get_name());
        EXPECT_EQ(bits(x.position, true), bits(y.position, true));
        EXPECT_EQ(bits(x.position_matrix), bits(y.position_matrix));
        EXPECT_EQ(bits(x.spot_direction, false), bits(y.spot_direction, false));
        EXPECT_EQ(bits(x.ambient), bits(y.ambient));
        EXPECT_EQ(bits(x.diffuse), bits(y.diffuse));
        EXPECT_EQ(bits(x.specular), bits(y.specular));
        EXPECT_EQ(bits(std::vector<float>{x.constant_attenuation, x.linear_attenuation,
                                          x.quadratic_attenuation, x.spot_cutoff, x.spot_exponent}),
                  bits(std::vector<float>{y.constant_attenuation, y.linear_attenuation,
                                          y.quadratic_attenuation, y.spot_cutoff, y.spot_exponent}));
        EXPECT_EQ(x.type, y.type);
    });
    compare_lists("animation", e.animations, a.animations, [](const Animation& x, const Animation& y) {
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.target, y.target);
        EXPECT_EQ(x.anim_type, y.anim_type);
        EXPECT_EQ(bits(x.axis, false), bits(y.axis, false));
        EXPECT_EQ(bits(x.timeline), bits(y.timeline));
        EXPECT_EQ(bits(x.rotation_amount), bits(y.rotation_amount));
        // The lengths must match before the keys are walked by index, and a failed ASSERT returns
        // from this lambda only, so the remaining records are still compared.
        ASSERT_EQ(x.translation.size(), y.translation.size());
        for (size_t k = 0; k < x.translation.size(); ++k)
            EXPECT_EQ(bits(x.translation[k], false), bits(y.translation[k], false)) << "key " << k;
        ASSERT_EQ(x.matrix.size(), y.matrix.size());
        for (size_t k = 0; k < x.matrix.size(); ++k)
            EXPECT_EQ(bits(x.matrix[k]), bits(y.matrix[k])) << "key " << k;
        EXPECT_EQ(x.interpolation, y.interpolation);
        EXPECT_EQ(x.interpolation_stride, y.interpolation_stride);
    });
    compare_lists("material", e.materials, a.materials, [](const Material& x, const Material& y) {
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.fx, y.fx);
        EXPECT_EQ(x.diff_tex_fname, y.diff_tex_fname);
        EXPECT_EQ(x.glow_tex_fname, y.glow_tex_fname);
        // Pointers to members let one loop compare the five Color fields of a material.
        for (auto colour : {&Material::emission, &Material::ambient, &Material::diffuse, &Material::specular,
                            &Material::color_offset})
            EXPECT_EQ(bits(x.*colour), bits(y.*colour));
        EXPECT_EQ(bits(x.shininess), bits(y.shininess));
    });
    compare_lists("controller", e.controllers, a.controllers, [](const Controller& x, const Controller& y) {
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.skin_source, y.skin_source);
        EXPECT_EQ(x.joints, y.joints);
        EXPECT_EQ(bits(x.weights), bits(y.weights));
        EXPECT_EQ(x.vcounts, y.vcounts);
        EXPECT_EQ(x.v, y.v);
        ASSERT_EQ(x.inv_bind_matrices.size(), y.inv_bind_matrices.size());
        for (size_t k = 0; k < x.inv_bind_matrices.size(); ++k)
            EXPECT_EQ(bits(x.inv_bind_matrices[k]), bits(y.inv_bind_matrices[k])) << "joint " << k;
        EXPECT_EQ(bits(x.bind_shape_matrix), bits(y.bind_shape_matrix));
    });
    compare_lists("mesh", e.meshes, a.meshes, [](const Mesh& x, const Mesh& y) {
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(bits(x.vertices), bits(y.vertices));
        EXPECT_EQ(bits(x.normals), bits(y.normals));
        EXPECT_EQ(bits(x.texcoords), bits(y.texcoords));
        EXPECT_EQ(x.vertices_stride, y.vertices_stride);
        EXPECT_EQ(x.normals_stride, y.normals_stride);
        EXPECT_EQ(x.texcoords_stride, y.texcoords_stride);
    });
    // Captures by reference to reach a.meshes for the pointer check below.
    compare_lists("object", e.geom_objects, a.geom_objects, [&](const GeomObject& x, const GeomObject& y) {
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.material_symbol, y.material_symbol);
        EXPECT_EQ(x.ivertices, y.ivertices);
        EXPECT_EQ(x.inormals, y.inormals);
        EXPECT_EQ(x.itexcoords, y.itexcoords);
        EXPECT_EQ(x.mesh_id, y.mesh_id);
        EXPECT_EQ(x.material_index, y.material_index);
        EXPECT_EQ(x.textured, y.textured);
        // The two range checks come first. A negative or too large mesh_id ends this object's
        // comparison before a.meshes is indexed.
        ASSERT_GE(y.mesh_id, 0);
        ASSERT_LT(size_t(y.mesh_id), a.meshes.size());
        // The pointer must be the actual scene's own mesh at mesh_id, not merely an equal mesh.
        EXPECT_EQ(y.mesh_ptr, a.meshes[size_t(y.mesh_id)].get());
        // Skinned objects are prepared for deformation on both sides.
        EXPECT_EQ(x.normals_from_vertex, y.normals_from_vertex);
    });
    compare_lists("node", e.nodes, a.nodes, [](const Node& x, const Node& y) {
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(bits(x.matrix), bits(y.matrix));
        EXPECT_EQ(x.joint_depth, y.joint_depth);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.this_index, y.this_index);
        EXPECT_EQ(x.children, y.children);
        EXPECT_EQ(x.objects, y.objects);
        EXPECT_EQ(x.controllers, y.controllers);
        EXPECT_EQ(x.animations, y.animations);
        EXPECT_EQ(x.cameras, y.cameras);
        EXPECT_EQ(x.lights, y.lights);
    });
}
