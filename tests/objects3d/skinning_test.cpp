// Skinning on the processor: deformed copies made once per skinned object, vertices moved by the
// weighted transforms of their joints, normals turned with them, skins whose joints stood still
// left alone, and malformed skins ending in a fatal report rather than a stray read.
#include <gtest/gtest.h>

#include <memory>

#include "matrix_near.h"
#include "report_capture.h"
#include "scene_builders.h"
#include "util/objects3d/objects3d.h"

namespace {

// Allowed error for positions and normals that have gone through several matrix products and a
// normalisation.
constexpr float TOLERANCE = 1e-4f;

// One vertex at `rest` with normal (1, 0, 0), bound to two joints that a translation channel
// each places at the time given (x at time t is `slope` * t along its direction).
struct SkinScene {
    // The node is created before prepare_deformation, which reads inormals to build the deformed
    // copies. The joints are nodes with empty meshes, chosen by their node indices. The weight
    // table is {0.5, 1.0}, and v holds pairs of joint index and weight index. So (0, 1) means the
    // first joint at full weight, and (0, 0, 1, 0) puts 0.5 on each joint.
    explicit SkinScene(Vector rest = {1, 2, 3, 1}) {
        Mesh* mesh = positions_mesh({rest.x, rest.y, rest.z});
        mesh->normals = {1, 0, 0};
        mesh->normals_stride = 3;
        GeomObject* object = scene.create_object(mesh, new Material);
        object->inormals = {0};
        skinned = scene.add_object(object);
        skinned->name = "skin";
        object->prepare_deformation();

        first_joint = add_mesh_node(scene, positions_mesh({}), "first");
        second_joint = add_mesh_node(scene, positions_mesh({}), "second");
        move_joint(first_joint, {2, 0, 0, 1});
        move_joint(second_joint, {0, 2, 0, 1});

        auto skin = std::make_unique<Controller>();
        skin->id = "skin-ctrl";
        skin->joints = {first_joint->this_index, second_joint->this_index};
        skin->inv_bind_matrices = {Matrix(), Matrix()};
        skin->weights = {0.5f, 1.0f};
        skin->vcounts = {2};
        skin->v = {0, 0, 1, 0};  // half on each joint
        scene.controllers.push_back(std::move(skin));
        // Index 0 in controllers links the node to the skin just pushed.
        skinned->controllers = {0};
    }
    // The joint sits at the origin at time 0 and at `at` from time 1 on.
    void move_joint(Node* joint, Vector at) {
        auto channel = std::make_unique<Animation>();
        channel->id = joint->name;
        channel->anim_type = ANIM_TYPE_TRANSLATION;
        channel->timeline = {0, 1};
        channel->translation = {{0, 0, 0, 1}, at};
        channel->interpolation = {ANIM_INTERPOLATION_LINEAR, ANIM_INTERPOLATION_LINEAR};
        scene.animations.push_back(std::move(channel));
        // The channel is the joint's only animation, so a later assignment replaces it, as the
        // turn test does.
        joint->animations = {int(scene.animations.size() - 1)};
    }
    Controller& skin() { return *scene.controllers[0]; }
    // The skinned node's first object index leads to its GeomObject.
    GeomObject& object() { return *scene.geom_objects[size_t(skinned->objects[0])]; }
    Vector deformed_vertex() {
        const auto& v = object().vertices_deformed;
        return {v[0], v[1], v[2], 1};
    }
    Vector deformed_normal() {
        const auto& n = object().normals_deformed;
        return {n[0], n[1], n[2], 1};
    }

    Objects3D scene;
    Node* skinned;
    Node* first_joint;
    Node* second_joint;
};

// Traced at time 1, the first joint is at +2 x and the second at +2 y. At full weight, (1, 2, 3)
// becomes (3, 2, 3). Half on each gives 0.5 * (3, 2, 3) + 0.5 * (1, 4, 3) = (2, 3, 3). At 0.5 the
// joints are half-way, giving (1.5, 2.5, 3). Skinning also marks the vertices for upload.
TEST(Skinning, VerticesFollowTheWeightedJoints) {
    struct Case {
        const char* what;
        IndexList vcounts, v;
        float time;
        Vector expected;
    };
    const Case cases[] = {
        {"one full influence, joint at rest", {1}, {0, 1}, 0.0f, {1, 2, 3, 1}},
        {"one full influence, joint moved", {1}, {0, 1}, 1.0f, {3, 2, 3, 1}},
        {"half on each joint", {2}, {0, 0, 1, 0}, 1.0f, {2, 3, 3, 1}},
        {"half on each joint, half-way", {2}, {0, 0, 1, 0}, 0.5f, {1.5f, 2.5f, 3, 1}},
    };
    for (const Case& c : cases) {
        SkinScene s;
        s.skin().vcounts = c.vcounts;
        s.skin().v = c.v;
        s.scene.update(c.time, false);
        EXPECT_TRUE(vector_near(s.deformed_vertex(), c.expected, TOLERANCE)) << c.what;
        EXPECT_TRUE(s.object().vertex_dirty) << c.what;
    }
}

TEST(Skinning, BindMatricesApplyBeforeTheJoint) {
    SkinScene s;
    // Only the first joint at full weight, so its matrices alone place the vertex.
    s.skin().vcounts = {1};
    s.skin().v = {0, 1};
    s.skin().bind_shape_matrix = Matrix::scaling(2, 2, 2);
    s.skin().inv_bind_matrices[0] = Matrix::translation(0, 0, -6);
    s.scene.update(1.0f, false);
    // (1, 2, 3) scaled to (2, 4, 6), back to the joint's bind place (2, 4, 0), then the joint's +2 in x.
    EXPECT_TRUE(vector_near(s.deformed_vertex(), {4, 4, 0, 1}, TOLERANCE));
}

// As a direction, (1, 0, 0) is turned to y by the bind shape and then to z by the inverse bind.
// The translation by 7 must not reach it. The joint at time 1 only moves, which leaves the normal
// at (0, 0, 1).
TEST(Skinning, NormalsGoThroughTheBindMatricesAsDirections) {
    SkinScene s;
    s.skin().vcounts = {1};
    s.skin().v = {0, 1};
    s.skin().bind_shape_matrix = Matrix::rotation(90, 0, 0, 1);                        // x to y
    s.skin().inv_bind_matrices[0] = Matrix::rotation(90, 1, 0, 0).translate(0, 0, 7);  // y to z
    s.scene.update(1.0f, false);
    EXPECT_TRUE(vector_near(s.deformed_normal(), {0, 0, 1, 1}, TOLERANCE));
}

TEST(Skinning, NormalsTurnWithTheJointsAndStayUnitLength) {
    SkinScene s;
    auto turn = std::make_unique<Animation>();
    turn->id = "turn";
    turn->anim_type = ANIM_TYPE_ROTATION;
    turn->axis = {0, 0, 1, 1};
    turn->timeline = {0, 1};
    turn->rotation_amount = {0, 90};
    turn->interpolation = {ANIM_INTERPOLATION_LINEAR, ANIM_INTERPOLATION_LINEAR};
    s.scene.animations.push_back(std::move(turn));
    // The rotation takes the place of the first joint's translation, so at time 1 that joint has
    // turned a quarter about z and not moved.
    s.first_joint->animations = {int(s.scene.animations.size() - 1)};
    s.scene.update(1.0f, false);
    // Half turned a quarter about z, half only moved: the normal half-way between, unit length.
    EXPECT_TRUE(vector_near(s.deformed_normal(), {0.70710678f, 0.70710678f, 0, 1}, TOLERANCE));
    // (-2, 1, 3) from the turned joint, (1, 4, 3) from the moved one.
    EXPECT_TRUE(vector_near(s.deformed_vertex(), {-0.5f, 2.5f, 3, 1}, TOLERANCE));
}

TEST(Skinning, ASkinWhoseJointsStoodStillIsLeftAlone) {
    SkinScene s;
    s.scene.update(0.5f, false);  // the object is new: skinned, no cache yet
    EXPECT_TRUE(s.skin().cache_animations.empty());

    s.object().vertex_dirty = false;  // as the draw buffers do once they have uploaded it
    s.scene.update(0.5f, false);      // builds the cache; its times start unknown, so it skins
    EXPECT_EQ(s.skin().cache_animations, (IndexList{0, 1}));
    EXPECT_TRUE(s.object().vertex_dirty);

    s.object().vertex_dirty = false;
    s.object().vertices_deformed[0] = 99.0f;  // a mark that a recomputation would overwrite
    s.scene.update(0.5f, false);
    EXPECT_FALSE(s.object().vertex_dirty);
    EXPECT_EQ(s.object().vertices_deformed[0], 99.0f);

    // A new time moves the joints, so skinning runs again and overwrites the 99 mark with (2, 3,
    // 3).
    s.scene.update(1.0f, false);
    EXPECT_TRUE(s.object().vertex_dirty);
    EXPECT_TRUE(vector_near(s.deformed_vertex(), {2, 3, 3, 1}, TOLERANCE));
}

// When skinning is skipped the deformed vertex stays at rest, while the first joint's matrix is
// still animated. The element read holds its x offset of 2.
TEST(Skinning, SkippedSkinningLeavesTheDeformedCopiesAsTheyAre) {
    SkinScene s;
    s.scene.update(1.0f, true);
    EXPECT_TRUE(vector_near(s.deformed_vertex(), {1, 2, 3, 1}, TOLERANCE));
    EXPECT_NEAR(s.first_joint->matrix[12], 2.0f, TOLERANCE);
}

// Each case spoils a new scene in one way. The skinning pass must then stop with that exact
// report.
TEST(Skinning, MalformedSkinsAreFatal) {
    struct Case {
        const char* what;
        void (*spoil)(SkinScene&);
        const char* message;
    };
    const Case cases[] = {
        {"two objects on the skinned node",
         [](SkinScene& s) { s.skinned->objects.push_back(s.skinned->objects[0]); },
         "Failed assert 1 == node->objects.size()"},
        {"two skins on one node", [](SkinScene& s) { s.skinned->controllers.push_back(0); },
         "Failed assert 1 == node->controllers.size()"},
        {"a mesh without normals", [](SkinScene& s) { s.object().mesh_ptr->normals_stride = 0; },
         "Failed assert 3 == geom_object->mesh_ptr->normals_stride"},
        {"a skin of an object never prepared", [](SkinScene& s) { s.object().normals_from_vertex.clear(); },
         "Failed assert geom_object->normals_from_vertex.size() > vertex"},
        {"a skin longer than the deformed copy",
         [](SkinScene& s) {
             // Two skinned vertices, and the mesh grown to two after the deformed copy was made
             // for one.
             s.skin().vcounts = {1, 1};
             s.skin().v = {0, 1, 0, 1};
             s.object().mesh_ptr->vertices.resize(6);
         },
         "Object mesh has no deformed copy of vertex 1"},
        {"influences past the end of v", [](SkinScene& s) { s.skin().vcounts = {3}; },
         "Skin skin-ctrl has too few influences for vertex 0"},
        {"a joint index past the joints",
         [](SkinScene& s) {
             // Joint 2 where the skin lists two joints.
             s.skin().v = {0, 0, 2, 0};
         },
         "Joint index 2 out of range in skin skin-ctrl"},
        {"a weight index past the weights",
         [](SkinScene& s) {
             // Weight 5 where the table has two weights.
             s.skin().v = {0, 0, 1, 5};
         },
         "Weight index 5 out of range in skin skin-ctrl"},
        {"a normal index past the normals", [](SkinScene& s) { s.object().normals_from_vertex[0] = {4}; },
         "Normal index 4 out of range in object mesh"},
    };
    for (const Case& c : cases) {
        SkinScene s;
        c.spoil(s);
        const FatalReport report = capture_report([&] { s.scene.update(1.0f, false); });
        EXPECT_EQ(report_message(report), c.message) << c.what;
    }
}

// Corners 0-2 use normal 0 and corners 3-5 use normal 1. Each vertex appears in both halves, so
// each lists {0, 1}. The list is sized by the nine position floats, so every entry past the three
// vertices is empty.
TEST(PrepareDeformation, ListsTheNormalsOfEveryCornerOfAVertex) {
    Mesh* mesh = positions_mesh({0, 0, 0, 1, 0, 0, 0, 1, 0});
    mesh->normals = {0, 0, 1, 0, 0, -1};
    mesh->normals_stride = 3;
    Objects3D scene;
    GeomObject* object = scene.create_object(mesh, new Material);
    object->ivertices = {0, 1, 2, 2, 1, 0};
    object->inormals = {0, 0, 0, 1, 1, 1};
    object->prepare_deformation();
    EXPECT_EQ(object->vertices_deformed, mesh->vertices);
    EXPECT_EQ(object->normals_deformed, mesh->normals);
    ASSERT_EQ(object->normals_from_vertex.size(), mesh->vertices.size());
    EXPECT_EQ(object->normals_from_vertex[0], (IndexList{0, 1}));
    EXPECT_EQ(object->normals_from_vertex[1], (IndexList{0, 1}));
    EXPECT_EQ(object->normals_from_vertex[2], (IndexList{0, 1}));
    EXPECT_TRUE(object->normals_from_vertex[3].empty());

    // Once only: a second call keeps what the first made, skinned values included.
    object->vertices_deformed[0] = 7.0f;
    object->prepare_deformation();
    EXPECT_EQ(object->vertices_deformed[0], 7.0f);
}

// Without normals only the positions are copied, and no per-vertex normal lists are made.
TEST(PrepareDeformation, AMeshWithoutNormalsGetsOnlyItsPositions) {
    Objects3D scene;
    GeomObject* object = scene.create_object(positions_mesh({1, 2, 3}), new Material);
    object->prepare_deformation();
    EXPECT_EQ(object->vertices_deformed, (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(object->normals_deformed.empty());
    EXPECT_TRUE(object->normals_from_vertex.empty());
}

TEST(PrepareDeformation, BadRecordsAreFatal) {
    struct Case {
        const char* what;
        void (*spoil)(GeomObject&);
        const char* message;
    };
    const Case cases[] = {
        {"a corner past the vertices",
         [](GeomObject& o) {
             o.ivertices = {0, 3};
         },
         "Vertex index 3 out of range in object mesh"},
        {"fewer normal indices than corners", [](GeomObject& o) { o.inormals.clear(); },
         "Object mesh has 0 normal indices for 1 corners"},
        {"no mesh", [](GeomObject& o) { o.mesh_ptr = nullptr; }, "mesh_ptr is NULL"},
        {"no mesh index", [](GeomObject& o) { o.mesh_id = -1; }, "Failed assert mesh_id >= 0"},
    };
    // Each case starts from a valid object with one corner and two normal indices, so exactly one
    // record is spoiled.
    for (const Case& c : cases) {
        Objects3D scene;
        GeomObject* object = scene.create_object(positions_mesh({1, 2, 3}), new Material);
        object->mesh_ptr->normals = {0, 0, 1};
        object->inormals = {0, 0};
        c.spoil(*object);
        EXPECT_EQ(report_message(capture_report([&] { object->prepare_deformation(); })), c.message)
            << c.what;
    }
}

}  // namespace
