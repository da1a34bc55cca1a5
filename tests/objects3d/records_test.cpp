// The scene records as they are made: an empty scene and the default of every record, and the
// material presets with their range check.
#include <gtest/gtest.h>

#include "matrix_near.h"
#include "report_capture.h"
#include "util/objects3d/objects3d.h"
#include "util/texture/texture.h"

namespace {

// Compares all four channels with exact float equality, so it fits only values assigned or copied
// exactly. On failure it prints the actual colour beside the expected one.
testing::AssertionResult color_is(const Color& c, float r, float g, float b, float a) {
    if (c.r == r && c.g == g && c.b == b && c.a == a) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a
                                       << "), expected (" << r << ", " << g << ", " << b << ", " << a << ")";
}

// Every record is checked on a const, default-built scene; the values not known yet start at -1
// rather than 0.
TEST(SceneRecords, AnEmptySceneHasNoRecordsAndDrawsItself) {
    const Objects3D scene;
    EXPECT_TRUE(scene.cameras.empty());
    EXPECT_TRUE(scene.lights.empty());
    EXPECT_EQ(scene.file_name, "");
    EXPECT_TRUE(scene.animations.empty());
    EXPECT_TRUE(scene.materials.empty());
    EXPECT_TRUE(scene.controllers.empty());
    EXPECT_TRUE(scene.meshes.empty());
    EXPECT_TRUE(scene.geom_objects.empty());
    EXPECT_TRUE(scene.nodes.empty());
    EXPECT_EQ(scene.master_node, nullptr);
    // Each slot in the shader array must start null, however many slots there are.
    for (const ShaderProgram* program : scene.shaders) EXPECT_EQ(program, nullptr);
    EXPECT_EQ(scene.animation_length, -1.0f);
    EXPECT_FALSE(scene.looping);
    EXPECT_EQ(scene.cur_cam, -1);
    EXPECT_EQ(scene.viewport_width, -1);
    EXPECT_EQ(scene.viewport_height, -1);
    EXPECT_EQ(scene.aspect, -1.0f);
    EXPECT_TRUE(scene.use_camera);
    EXPECT_FALSE(scene.glow_enabled);
    EXPECT_TRUE(scene.shadow_cull_front);
    // A scene on its own is its own master; project in the render fixture reads cameras through
    // master and so reaches this scene.
    EXPECT_EQ(scene.master, &scene);
    EXPECT_TRUE(scene.attached_scenes.empty());
    EXPECT_TRUE(scene.mirrors.empty());
    EXPECT_EQ(scene.glow_fbo, nullptr);
    EXPECT_TRUE(scene.textures.empty());
}

TEST(SceneRecords, ShaderSlotsNameTheLibraryPrograms) {
    const std::pair<int, const char*> slots[] = {
        {OBJ_SHADER_NOTEX, "multi_material_notex"},
        {OBJ_SHADER_TEXTURE, "multi_material_tex"},
        {OBJ_SHADER_SHADOW_DEPTHWRITE, "shadow_depthwrite"},
        {OBJ_SHADER_SHADOW_AMBIENT, "shadow_ambient"},
        {OBJ_SHADER_SHADOW_AMBIENT_TEX, "shadow_ambient_tex"},
        {OBJ_SHADER_SHADOW_LIGHTING, "shadow_cube_single_material_notex"},
        {OBJ_SHADER_SHADOW_LIGHTING_TEX, "shadow_cube_single_material_tex"},
        {OBJ_SHADER_NOLIGHT, "none_material_notex"},
        {OBJ_SHADER_NOLIGHT_TEX, "none_material_tex"},
        {OBJ_SHADER_BLUR, "blur"},
    };
    // One row per slot is required, so a slot added to the enum without a row here fails before
    // the loop indexes past the table.
    ASSERT_EQ(std::size(slots), size_t(OBJ_SHADER_COUNT));
    for (int i = 0; i < OBJ_SHADER_COUNT; ++i) {
        // The slot constants must run 0 to OBJ_SHADER_COUNT - 1 in table order, so the constant
        // and the array index agree.
        EXPECT_EQ(slots[i].first, i);
        EXPECT_STREQ(OBJ_SHADER_PROGRAMS[size_t(i)], slots[i].second) << "slot " << i;
    }
}

// A Node built without an argument has parent -1; Node(4) stores 4 as its parent. Apart from that,
// both share every default.
TEST(SceneRecords, NodesStartDetachedAndVisible) {
    const Node root;
    const Node child(4);
    for (const Node* node : {&root, &child}) {
        EXPECT_EQ(node->name, "");
        EXPECT_EQ(node->matrix, Matrix());
        EXPECT_EQ(node->joint_depth, -1);
        EXPECT_EQ(node->this_index, -1);
        EXPECT_TRUE(node->children.empty());
        EXPECT_TRUE(node->objects.empty());
        EXPECT_TRUE(node->controllers.empty());
        EXPECT_TRUE(node->animations.empty());
        EXPECT_TRUE(node->cameras.empty());
        EXPECT_TRUE(node->lights.empty());
        EXPECT_TRUE(node->visible);
    }
    EXPECT_EQ(root.parent, -1);
    EXPECT_EQ(child.parent, 4);
}

TEST(SceneRecords, GeomObjectsStartEnabledWithoutMeshAndWithEveryEffectOff) {
    const GeomObject object;
    EXPECT_TRUE(object.enabled);
    EXPECT_EQ(object.name, "");
    EXPECT_EQ(object.material_symbol, "dummy");
    EXPECT_TRUE(object.ivertices.empty());
    EXPECT_TRUE(object.inormals.empty());
    EXPECT_TRUE(object.itexcoords.empty());
    EXPECT_EQ(object.mesh_id, -1);
    EXPECT_EQ(object.material_index, 0);
    EXPECT_FALSE(object.textured);
    EXPECT_EQ(object.mesh_ptr, nullptr);
    EXPECT_TRUE(object.vertices_deformed.empty());
    EXPECT_TRUE(object.normals_deformed.empty());
    EXPECT_TRUE(object.normals_from_vertex.empty());
    EXPECT_EQ(object.skipped_indices_start, 0);
    EXPECT_EQ(object.skipped_indices_end, 0);
    EXPECT_EQ(object.object_matrix, Matrix());
    EXPECT_TRUE(object.vertex_dirty);
    EXPECT_TRUE(object.index_dirty);
    EXPECT_FALSE(object.z_sort);
    EXPECT_FALSE(object.z_sorted);
    EXPECT_EQ(object.cut_low, -1.0f);
    EXPECT_EQ(object.cut_high, -50.0f);
    // height_min starts above height_max, an empty range.
    EXPECT_EQ(object.height_min, 1e9f);
    EXPECT_EQ(object.height_max, -1e9f);
    EXPECT_FALSE(object.explode);
    EXPECT_EQ(object.explode_factor, 1.0f);
    EXPECT_TRUE(vector_near(object.center, {0, 0, 0, 1}, 0));
    // center is a point, so its w is 1, not 0.
    EXPECT_EQ(object.center.w, 1.0f);
}

TEST(SceneRecords, MeshesStartWithoutArraysAndWithOneIndexPerCorner) {
    const Mesh mesh;
    EXPECT_EQ(mesh.name, "");
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_TRUE(mesh.texcoords.empty());
    EXPECT_EQ(mesh.vertices_stride, 0);
    EXPECT_EQ(mesh.normals_stride, 0);
    EXPECT_EQ(mesh.texcoords_stride, 0);
    // Joining the four source strings tests all of them at once: any non-empty one makes the sum
    // non-empty.
    EXPECT_EQ(mesh.position_source + mesh.vertex_source + mesh.normal_source + mesh.texcoord_source, "");
    EXPECT_EQ(mesh.offvertex, -1);
    EXPECT_EQ(mesh.offnormal, -1);
    EXPECT_EQ(mesh.offtexcoord, -1);
    // stride is the one count here that does not start at 0 or -1.
    EXPECT_EQ(mesh.stride, 1);
}

TEST(SceneRecords, MaterialsStartAsTheLightGreyDummy) {
    const Material material;
    // The default material's name "dummy" is the same symbol a new GeomObject starts with in
    // material_symbol.
    EXPECT_EQ(material.name, "dummy");
    EXPECT_EQ(material.fx, "dummy");
    EXPECT_EQ(material.diff_tex_fname, "");
    EXPECT_EQ(material.glow_tex_fname, "");
    EXPECT_TRUE(color_is(material.emission, 0, 0, 0, 1));
    EXPECT_TRUE(color_is(material.ambient, 0.1f, 0.1f, 0.1f, 1));
    EXPECT_TRUE(color_is(material.diffuse, 1, 1, 1, 1));
    EXPECT_TRUE(color_is(material.specular, 0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(color_is(material.color_offset, 0, 0, 0, 0));
    EXPECT_EQ(material.shininess, 20.0f);
    EXPECT_EQ(material.diffuse_texture, nullptr);
    EXPECT_EQ(material.glow_texture, nullptr);
}

TEST(SceneRecords, ControllersAndAnimationsStartEmpty) {
    const Controller controller;
    // Joined for the same reason as the mesh sources: the result is empty only if both strings
    // are.
    EXPECT_EQ(controller.id + controller.skin_source, "");
    EXPECT_TRUE(controller.joints.empty());
    EXPECT_TRUE(controller.weights.empty());
    EXPECT_TRUE(controller.vcounts.empty());
    EXPECT_TRUE(controller.v.empty());
    EXPECT_TRUE(controller.inv_bind_matrices.empty());
    EXPECT_EQ(controller.bind_shape_matrix, Matrix());
    EXPECT_TRUE(controller.joint_strings.empty());
    EXPECT_TRUE(controller.cache_animations.empty());
    EXPECT_TRUE(controller.cache_times.empty());

    const Animation animation;
    EXPECT_EQ(animation.id, "uninitialized");
    EXPECT_EQ(animation.target, "uninitialized");
    EXPECT_TRUE(vector_near(animation.axis, {0, 0, 0, 1}, 0));
    EXPECT_TRUE(animation.timeline.empty());
    EXPECT_TRUE(animation.rotation_amount.empty());
    EXPECT_TRUE(animation.translation.empty());
    EXPECT_TRUE(animation.matrix.empty());
    EXPECT_TRUE(animation.interpolation.empty());
    EXPECT_EQ(animation.last_matrix, Matrix());
}

TEST(MaterialPresets, SetTheColoursOfEachPresetAndLeaveNamesAndTextures) {
    // Only ambient and diffuse differ from one preset to the next; every other field set_default
    // touches is checked against one shared value.
    struct Preset {
        Color ambient, diffuse;
    };
    // Rows are indexed by preset number; row 4 is all black, which the glow test uses as BLACK.
    const Preset presets[] = {
        {{0.34f, 0.06f, 0.06f, 1}, {0.67f, 0.12f, 0.12f, 1}},
        {{0, 0.37f, 0.09f, 1}, {0, 0.75f, 0.18f, 1}},
        {{0, 0.23f, 0.31f, 1}, {0, 0.45f, 0.63f, 1}},
        {{0.47f, 0.37f, 0.09f, 1}, {0.94f, 0.75f, 0.18f, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{0.5f, 0.47f, 0.44f, 1}, {0.99f, 0.95f, 0.9f, 1}},
    };
    // The texture is used only for its address, to show set_default leaves the pointer alone.
    Texture texture;
    for (int n = 0; n < MATERIAL_DEFAULT_COUNT; ++n) {
        SCOPED_TRACE(testing::Message() << "preset " << n);
        Material material;
        // Each of these fields is set away from its default so the test can tell which ones
        // set_default writes: emission and specular are reset, while name and texture stay.
        material.name = "screen";
        material.diffuse_texture = &texture;
        material.emission = {1, 1, 1, 1};
        material.specular = {0, 0, 0, 0};
        material.set_default(n);
        const Preset& p = presets[n];
        EXPECT_TRUE(color_is(material.ambient, p.ambient.r, p.ambient.g, p.ambient.b, 1));
        EXPECT_TRUE(color_is(material.diffuse, p.diffuse.r, p.diffuse.g, p.diffuse.b, 1));
        EXPECT_TRUE(color_is(material.emission, 0, 0, 0, 1));
        EXPECT_TRUE(color_is(material.specular, 0.5f, 0.5f, 0.5f, 1));
        // Presets use 12.5 rather than the constructor's 20.
        EXPECT_EQ(material.shininess, 12.5f);
        EXPECT_EQ(material.name, "screen");
        EXPECT_EQ(material.diffuse_texture, &texture);
    }
}

TEST(MaterialPresets, ANumberOutsideThePresetsIsFatal) {
    // -1 lies just below the first preset, 6 just past the last of the six rows above, and 100 far
    // outside.
    for (int n : {-1, 6, 100}) {
        Material material;
        const FatalReport report = capture_report([&] { material.set_default(n); });
        EXPECT_EQ(report_message(report), "Material default " + std::to_string(n) + " out of range!");
        // The report names its source with backslash separators, and reported_from is matched
        // against that form.
        EXPECT_TRUE(reported_from(report, "src\\util\\objects3d\\material.cpp")) << report.caption;
    }
}

}  // namespace
