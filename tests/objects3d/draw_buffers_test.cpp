// The arithmetic of the draw buffers without a display: corners expanded from the mesh or its
// skinned copy, the height order, the cut ranges with their cache, and explode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "report_capture.h"
#include "util/math/view_matrices.h"
#include "util/objects3d/draw_modes.h"
#include "util/objects3d/objects3d.h"
#include "util/objects3d/prefabs.h"

namespace {

// A scene owning one object of `mesh` with a new material; the object indexes the mesh's arrays
// element by element.
struct OneObject {
    explicit OneObject(Mesh* mesh) : object(scene.create_object(mesh, new Material)) {}
    Objects3D scene;
    GeomObject* object;
};

// Triangles i = 0, 1, ... each lying flat at height heights[i]: corners (i, 0, h), (i + 1, 0, h),
// (i, 1, h).
Mesh* flat_triangles(const std::vector<float>& heights) {
    Mesh* mesh = new Mesh;
    mesh->vertices_stride = 3;
    for (size_t i = 0; i < heights.size(); ++i) {
        const float x = float(i), h = heights[i];
        mesh->vertices.insert(mesh->vertices.end(), {x, 0, h, x + 1, 0, h, x, 1, h});
    }
    return mesh;
}

std::vector<uint32_t> corners_of_triangles(const std::vector<int>& triangles) {
    std::vector<uint32_t> corners;
    for (int t : triangles)
        for (int j = 0; j < 3; ++j) corners.push_back(uint32_t(3 * t + j));
    return corners;
}

TEST(CornerArrays, EveryCornerGetsItsOwnCopyOfTheElementsItIndexes) {
    Mesh* mesh = new Mesh;
    mesh->vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    mesh->vertices_stride = 3;
    mesh->normals = {0, 0, 1, 0, 0, -1};
    mesh->normals_stride = 3;
    mesh->texcoords = {0.25f, 0.5f, 0.75f, 1.0f};
    mesh->texcoords_stride = 2;
    OneObject one(mesh);
    GeomObject& object = *one.object;
    // Two triangles sharing an edge, the second facing the other way with the other uv.
    object.ivertices = {0, 1, 2, 2, 1, 3};
    object.inormals = {0, 0, 0, 1, 1, 1};
    object.itexcoords = {0, 0, 1, 1, 1, 0};

    object.build_corner_arrays();
    EXPECT_EQ(object.corner_positions,
              (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(object.corner_normals,
              (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, -1, 0, 0, -1}));
    EXPECT_EQ(object.corner_texcoords,
              (std::vector<float>{0.25f, 0.5f, 0.25f, 0.5f, 0.75f, 1, 0.75f, 1, 0.75f, 1, 0.25f, 0.5f}));
    EXPECT_EQ(object.corner_indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(object.positions_bytes, 72);
    EXPECT_EQ(object.normals_bytes, 72);
    EXPECT_EQ(object.texcoords_bytes, 48);
    EXPECT_EQ(object.indices_bytes, 24);
}

TEST(CornerArrays, AnAbsentArrayContributesNothingAndSkinnedCopiesReplaceTheMesh) {
    OneObject one(flat_triangles({0}));
    GeomObject& object = *one.object;
    object.build_corner_arrays();
    EXPECT_TRUE(object.corner_normals.empty());
    EXPECT_TRUE(object.corner_texcoords.empty());
    EXPECT_EQ(object.normals_bytes + object.texcoords_bytes, 0);

    object.vertices_deformed = {5, 5, 5, 6, 6, 6, 7, 7, 7};
    object.vertex_dirty = true;
    ASSERT_TRUE(object.refresh_corner_data());
    EXPECT_EQ(object.corner_positions, object.vertices_deformed);
}

TEST(CornerArrays, DataTheDrawCannotTakeIsAFatalReport) {
    struct Case {
        const char* name;
        void (*spoil)(GeomObject&);
        const char* message;
    };
    const Case cases[] = {
        {"vertex index past the mesh", [](GeomObject& o) { o.ivertices[1] = 3; },
         "Vertex index 3 out of range in object tri"},
        {"negative vertex index", [](GeomObject& o) { o.ivertices[0] = -2; },
         "Vertex index -2 out of range in object tri"},
        {"too few normal indices", [](GeomObject& o) { o.inormals.pop_back(); },
         "Object tri has 2 normal indices for 3 corners"},
        {"four floats per normal", [](GeomObject& o) { o.mesh_ptr->normals_stride = 4; },
         "Object tri has strides 3/4/0 (position/normal/texture coordinate), which cannot be drawn"},
        {"no mesh", [](GeomObject& o) { o.mesh_ptr = nullptr; }, "mesh_ptr is NULL"},
        {"no mesh index", [](GeomObject& o) { o.mesh_id = -1; }, "Failed assert mesh_id >= 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = flat_triangles({0});
        mesh->name = "tri";
        mesh->normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        mesh->normals_stride = 3;
        OneObject one(mesh);
        c.spoil(*one.object);
        EXPECT_EQ(report_message(capture_report([&] { one.object->build_corner_arrays(); })), c.message);
    }
}

TEST(HeightOrder, TrianglesGoInOrderOfTheirHighestCornerEqualOnesInListOrder) {
    Mesh* mesh = flat_triangles({2, 0, 3, 0, 1});
    // The first triangle's third corner rises above all the others.
    mesh->vertices[8] = 9;
    OneObject one(mesh);
    GeomObject& object = *one.object;
    object.build_corner_arrays();
    object.index_dirty = false;
    object.set_z_sort(true);
    EXPECT_TRUE(object.z_sorted);
    EXPECT_TRUE(object.index_dirty);
    EXPECT_EQ(object.corner_indices, corners_of_triangles({1, 3, 4, 2, 0}));
    ASSERT_EQ(object.sort_keys.size(), 5u);
    EXPECT_EQ(object.sort_keys.back().key, 9.0f);

    // Computed once: a changed mesh keeps the order.
    mesh->vertices[8] = -9;
    object.set_z_sort(false);
    object.set_z_sort(true);
    EXPECT_EQ(object.corner_indices, corners_of_triangles({1, 3, 4, 2, 0}));
}

TEST(HeightOrder, SortingBeforeTheFirstDrawBuildsTheCornerArrays) {
    OneObject one(flat_triangles({1, 0}));
    one.scene.set_z_sort(true);
    EXPECT_EQ(one.object->corner_indices, corners_of_triangles({1, 0}));
    EXPECT_EQ(one.object->corner_positions.size(), 18u);
}

// Four triangles at heights 0, 1, 2, 3 (given out of order), the cut values and the corners left
// out at each end.
TEST(HeightCuts, TheCutValuesLeaveOutTrianglesAtEachEndOfTheHeightOrder) {
    struct Case {
        float cut_low, cut_high;
        int start, end;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0, 9},   // high 1.5: triangles 1..3 of the order left out
        {0.5f, 0.0f, 3, 0},   // low 1.5: triangle 0 left out
        {0.0f, 0.0f, 0, 0},   // everything drawn
        {0.0f, 1.0f, 0, 12},  // nothing drawn
        {0.4f, 0.4f, 3, 9},   // low 1.2, high 1.8: no key between, nothing drawn
        {0.9f, 0.0f, 6, 0},   // low 2.7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut_low " << c.cut_low << ", cut_high " << c.cut_high);
        OneObject one(flat_triangles({3, 1, 0, 2}));
        GeomObject& object = *one.object;
        object.set_z_sort(true);
        object.set_cut_low(c.cut_low);
        object.set_cut_high(c.cut_high);
        ASSERT_TRUE(object.refresh_corner_data());
        EXPECT_EQ(object.height_min, 0.0f);
        EXPECT_EQ(object.height_max, 3.0f);
        EXPECT_EQ(object.skipped_indices_start, c.start);
        EXPECT_EQ(object.skipped_indices_end, c.end);
    }
}

// A sphere cut at half its height from the top: what stays are the triangles that lie wholly
// below the cut, less the highest of them, where the cut ends its search.
TEST(HeightCuts, TheTopCutRemovesTheTrianglesReachingAboveIt) {
    OneObject one(create_icosahedron(1.0f, 3, false).release());
    GeomObject& object = *one.object;
    object.set_z_sort(true);
    object.set_cut_high(0.5f);
    ASSERT_TRUE(object.refresh_corner_data());
    const float high = object.height_max - 0.5f * (object.height_max - object.height_min);
    const auto reaching_above = std::count_if(object.sort_keys.begin(), object.sort_keys.end(),
                                              [&](const GeomObject::HeightKey& k) { return k.key >= high; });
    EXPECT_EQ(object.skipped_indices_end, 3 * int(reaching_above + 1));
    EXPECT_EQ(object.skipped_indices_start, 0);
    // A little over half of the 1280 triangles reach above the middle: the band across it counts.
    EXPECT_NEAR(double(object.skipped_indices_end) / 3 / 1280, 0.53, 0.05);
}

TEST(HeightCuts, UnchangedCutsOnAnUnskinnedObjectSkipAllWork) {
    OneObject one(flat_triangles({0, 1, 2, 3}));
    GeomObject& object = *one.object;
    object.set_z_sort(true);
    object.set_cut_high(0.5f);
    ASSERT_TRUE(object.refresh_corner_data());
    object.vertex_dirty = object.index_dirty = false;

    // Explode marks the vertices dirty, but with the cuts as they were nothing is rebuilt.
    object.set_explode(true);
    EXPECT_FALSE(object.refresh_corner_data());
    EXPECT_EQ(object.corner_positions[0], 0.0f);

    object.set_cut_high(0.25f);
    EXPECT_TRUE(object.refresh_corner_data());
    EXPECT_EQ(object.skipped_indices_end, 6);
    EXPECT_NE(object.corner_positions[0], 0.0f);  // exploded now
}

TEST(HeightCuts, AChangedStartMarksTheIndicesForUpload) {
    OneObject one(flat_triangles({0, 1, 2, 3}));
    GeomObject& object = *one.object;
    object.set_z_sort(true);
    object.set_cut_low(0.5f);
    ASSERT_TRUE(object.refresh_corner_data());
    EXPECT_EQ(object.start_cache, 3);
    object.index_dirty = false;

    object.set_cut_low(0.6f);  // low 1.8: the same start
    ASSERT_TRUE(object.refresh_corner_data());
    EXPECT_FALSE(object.index_dirty);
    object.set_cut_low(0.7f);  // low 2.1: one triangle more
    ASSERT_TRUE(object.refresh_corner_data());
    EXPECT_TRUE(object.index_dirty);
    EXPECT_EQ(object.skipped_indices_start, 6);
}

// Two mirrored triangles around the origin: the box's centre is the origin, and the first
// triangle's first corner lies 2 units from it along x.
Mesh* mirrored_pair() {
    Mesh* mesh = new Mesh;
    mesh->vertices = {2, 0, 0, 3, 1, 0, 3, -1, 0, -2, 0, 0, -3, -1, 0, -3, 1, 0};
    mesh->vertices_stride = 3;
    mesh->normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh->normals_stride = 3;
    return mesh;
}

TEST(Explode, EveryTriangleMovesRigidlyByItsFirstCornersOffsetFromTheCentreTimesTheFactor) {
    const float factors[] = {1.0f, 0.5f, -1.0f};
    for (float factor : factors) {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        OneObject one(mirrored_pair());
        GeomObject& object = *one.object;
        object.build_corner_arrays();
        object.set_explode(true);
        object.set_explode_factor(factor);
        ASSERT_TRUE(object.refresh_corner_data());
        const float d = 2 * factor;
        EXPECT_EQ(object.corner_positions, (std::vector<float>{2 + d, 0, 0, 3 + d, 1, 0, 3 + d, -1, 0, -2 - d,
                                                               0, 0, -3 - d, -1, 0, -3 - d, 1, 0}));
        EXPECT_EQ(object.corner_normals, object.mesh_ptr->normals);
        EXPECT_EQ(object.center.x, 0.0f);
        EXPECT_EQ(object.center.y, 0.0f);

        // Off again: the corners are back where the mesh has them.
        object.set_explode(false);
        ASSERT_TRUE(object.refresh_corner_data());
        EXPECT_EQ(object.corner_positions, object.mesh_ptr->vertices);
    }
}

TEST(Explode, SettingTheCurrentValueMarksNothing) {
    OneObject one(mirrored_pair());
    GeomObject& object = *one.object;
    object.build_corner_arrays();
    object.vertex_dirty = object.index_dirty = false;
    object.set_explode_factor(object.explode_factor);
    object.set_explode(object.explode);
    object.set_z_sort(object.z_sort);
    EXPECT_FALSE(object.vertex_dirty);
    EXPECT_FALSE(object.index_dirty);
    EXPECT_FALSE(object.refresh_corner_data());
    object.set_explode_factor(2.0f);
    EXPECT_TRUE(object.vertex_dirty);
    EXPECT_FALSE(object.index_dirty);
}

TEST(Explode, ObjectsItCannotMoveAreAFatalReport) {
    OneObject flat(mirrored_pair());
    flat.object->build_corner_arrays();
    flat.object->set_explode(true);
    flat.object->mesh_ptr->vertices_stride = 2;
    EXPECT_EQ(report_message(capture_report([&] { flat.object->refresh_corner_data(); })),
              "Failed assert 3 == mesh_ptr->vertices_stride");

    OneObject partial(mirrored_pair());
    partial.object->ivertices.pop_back();
    partial.object->build_corner_arrays();
    partial.object->set_explode(true);
    EXPECT_EQ(report_message(capture_report([&] { partial.object->refresh_corner_data(); })),
              "Failed assert 0 == ivertices.size() % 3");
}

TEST(DrawModes, EachPassDrawsWithTheProgramOfItsSlot) {
    struct Case {
        int mode;
        int untextured, textured;
    };
    const Case cases[] = {
        {OBJ_DRAW_NORMAL, OBJ_SHADER_NOTEX, OBJ_SHADER_TEXTURE},
        {OBJ_DRAW_SHADOW_AMBIENT, OBJ_SHADER_SHADOW_AMBIENT, OBJ_SHADER_SHADOW_AMBIENT_TEX},
        {OBJ_DRAW_SHADOW_DEPTH, OBJ_SHADER_SHADOW_DEPTHWRITE, OBJ_SHADER_SHADOW_DEPTHWRITE},
        {OBJ_DRAW_SHADOW_LIGHTING, OBJ_SHADER_SHADOW_LIGHTING, OBJ_SHADER_SHADOW_LIGHTING_TEX},
        {OBJ_DRAW_GLOW, OBJ_SHADER_NOLIGHT, OBJ_SHADER_NOLIGHT_TEX},
        {5, -1, -1},
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw_mode_shader(c.mode, false), c.untextured) << "mode " << c.mode;
        EXPECT_EQ(draw_mode_shader(c.mode, true), c.textured) << "mode " << c.mode;
    }
    Material material;
    material.diffuse.a = 0.98f;
    EXPECT_TRUE(is_transparent(material));
    material.diffuse.a = 0.99f;
    EXPECT_FALSE(is_transparent(material));
}

}  // namespace
