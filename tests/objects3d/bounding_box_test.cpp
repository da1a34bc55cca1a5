// The world-space box around a scene or a named subtree, with node transforms, skinned
// positions and attached scenes, and its centre and size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "matrix_near.h"
#include "report_capture.h"
#include "scene_builders.h"
#include "util/objects3d/objects3d.h"
#include "util/objects3d/prefabs.h"

namespace {

// Per-component tolerance for box corners and centres.
constexpr float EPSILON = 1e-5f;
// The report's caption is checked against this path, which is written with backslashes.
const char* const OBJECTS3D_SOURCE = "src\\util\\objects3d\\objects3d.cpp";

// Checks min before max and prefixes the failing corner, so a failure shows which side is off.
testing::AssertionResult box_near(const BoundingBox& box, const Vector& min, const Vector& max) {
    const testing::AssertionResult low = vector_near(box.min, min, EPSILON);
    if (!low) return testing::AssertionFailure() << "min " << low.message();
    const testing::AssertionResult high = vector_near(box.max, max, EPSILON);
    if (!high) return testing::AssertionFailure() << "max " << high.message();
    return testing::AssertionSuccess();
}

TEST(BoundingBox, OfAUnitCubeAtTheOriginSpansHalfAUnitEachWay) {
    Objects3D scene;
    // A cube of size 1 at the origin spans -0.5..0.5 on each axis, and its diagonal is sqrt(3).
    scene.add_object(scene.create_object(create_cube(1, false).release(), new Material));
    EXPECT_TRUE(box_near(scene.get_bounding_box(std::nullopt, false), {-0.5f, -0.5f, -0.5f, 1},
                         {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(vector_near(scene.get_center(std::nullopt, true), {0, 0, 0, 1}, EPSILON));
    EXPECT_FLOAT_EQ(scene.get_size(std::nullopt), std::sqrt(3.0f));
}

// root (translated by (10, 0, 0))
//   "base": corners (0, 0, 0)..(1, 1, 1)
//     "arm", turned 90 degrees about z and moved up by 5: corners (0, 0, 0)..(2, 1, 1)
//       "finger", scaled by 2: corners (0, 0, 0)..(1, 1, 1)
//   "lamp": corners (-1, -1, -1)..(0, 0, 0) under a scale of 3
struct Workshop {
    Workshop() {
        scene.add_object(scene.create_object(positions_mesh({}), new Material));  // makes the master node
        // Every node added without a parent hangs below this one, so its translation moves the
        // whole workshop 10 along x.
        scene.master_node->matrix = Matrix::translation(10, 0, 0);
        Node* base = add_mesh_node(scene, box_corners_mesh({0, 0, 0, 1}, {1, 1, 1, 1}), "base");
        // The rotation about z acts on the points first and the move along z second: corner (2, 1,
        // 1) turns to (-1, 2, 1), then rises to z = 6.
        Node* arm = add_mesh_node(scene, box_corners_mesh({0, 0, 0, 1}, {2, 1, 1, 1}), "arm",
                                  Matrix::translation(0, 0, 5) * Matrix::rotation(90, 0, 0, 1), base);
        add_mesh_node(scene, box_corners_mesh({0, 0, 0, 1}, {1, 1, 1, 1}), "finger", Matrix::scaling(2, 2, 2),
                      arm);
        add_mesh_node(scene, box_corners_mesh({-1, -1, -1, 1}, {0, 0, 0, 1}), "lamp",
                      Matrix::scaling(3, 3, 3));
    }
    Objects3D scene;
};

TEST(BoundingBox, TakesEachNodeThroughItsWorldTransform) {
    Workshop workshop;
    // arm: x in -1..0, y in 0..2, z in 5..6; finger: x in -2..0, y in 0..2, z in 5..7; all + 10 in x.
    struct Case {
        std::optional<std::string> name;
        Vector min, max;
    };
    // base alone spans x 10..11, arm x 9..10 and finger x 8..10 after the shift, so base's subtree
    // spans x 8..11 and z 0..7. lamp, scaled by 3, spans -3..0 on each axis, which gives the whole
    // scene its x = 7 and its y and z minimum of -3.
    const Case cases[] = {
        {std::nullopt, {7, -3, -3, 1}, {11, 2, 7, 1}},
        {"base", {8, 0, 0, 1}, {11, 2, 7, 1}},  // with everything below it
        {"arm", {8, 0, 5, 1}, {10, 2, 7, 1}},
        {"finger", {8, 0, 5, 1}, {10, 2, 7, 1}},
        {"lamp", {7, -3, -3, 1}, {10, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(whole scene)"));
        const BoundingBox box = workshop.scene.get_bounding_box(c.name, false);
        EXPECT_TRUE(box_near(box, c.min, c.max));
        EXPECT_TRUE(
            vector_near(workshop.scene.get_center(c.name, false), 0.5f * c.min + 0.5f * c.max, EPSILON));
        // get_size is the length of the box diagonal; for lamp, sides of 3, 3 and 3 give sqrt(27).
        EXPECT_FLOAT_EQ(workshop.scene.get_size(c.name), length(c.max - c.min));
    }
}

TEST(BoundingBox, ReadsOnlyTheIndexedVerticesAndPrefersSkinnedPositions) {
    Objects3D scene;
    add_mesh_node(scene, positions_mesh({0, 0, 0, 1, 1, 1, 100, 100, 100}), "part");
    GeomObject& object = *scene.geom_objects[0];
    // Corners are read only through ivertices, so vertex 2 at (100, 100, 100) never widens the
    // box.
    object.ivertices = {0, 1, 1, 0};  // the far vertex is in the mesh but no corner uses it
    EXPECT_TRUE(box_near(scene.get_bounding_box("part", false), {0, 0, 0, 1}, {1, 1, 1, 1}));

    // With vertices_deformed set, the box is taken from it in place of the mesh positions: vertex
    // 0 is (-4, 0, 0) and vertex 1 is (0, 3, 0).
    object.vertices_deformed = {-4, 0, 0, 0, 3, 0, 100, 100, 100};
    EXPECT_TRUE(box_near(scene.get_bounding_box("part", false), {-4, 0, 0, 1}, {0, 3, 0, 1}));
}

TEST(BoundingBox, MergesAttachedScenesWhenAsked) {
    Objects3D scene, attached;
    add_mesh_node(scene, box_corners_mesh({0, 0, 0, 1}, {1, 1, 1, 1}), "crate");
    add_mesh_node(attached, box_corners_mesh({-2, 0.5f, 0, 1}, {0, 0.5f, 4, 1}), "crate");
    add_mesh_node(attached, box_corners_mesh({0, 0, 0, 1}, {0, 9, 0, 1}), "pole");
    // attached is held by pointer, so it must outlive every call made on scene here.
    scene.attached_scenes.push_back(&attached);

    EXPECT_TRUE(box_near(scene.get_bounding_box("crate", false), {0, 0, 0, 1}, {1, 1, 1, 1}));
    // With attached scenes included, boxes of nodes sharing a name merge: (0, 0, 0)..(1, 1, 1)
    // with (-2, 0.5, 0)..(0, 0.5, 4) gives (-2, 0, 0)..(1, 1, 4).
    EXPECT_TRUE(box_near(scene.get_bounding_box("crate", true), {-2, 0, 0, 1}, {1, 1, 4, 1}));
    EXPECT_TRUE(box_near(scene.get_bounding_box(std::nullopt, true), {-2, 0, 0, 1}, {1, 9, 4, 1}));
    EXPECT_TRUE(vector_near(scene.get_center("crate", true), {-0.5f, 0.5f, 2, 1}, EPSILON));
    EXPECT_TRUE(vector_near(scene.get_center("crate", false), {0.5f, 0.5f, 0.5f, 1}, EPSILON));
    // The size always counts the attached scenes.
    EXPECT_FLOAT_EQ(scene.get_size("crate"), std::sqrt(9.0f + 1.0f + 16.0f));
    // A name only one of the scenes has is found there.
    EXPECT_TRUE(box_near(scene.get_bounding_box("pole", true), {0, 0, 0, 1}, {0, 9, 0, 1}));
    // lid exists only in the main scene and is still found when attached scenes are included.
    add_mesh_node(scene, box_corners_mesh({5, 5, 5, 1}, {6, 6, 6, 1}), "lid");
    EXPECT_TRUE(box_near(scene.get_bounding_box("lid", true), {5, 5, 5, 1}, {6, 6, 6, 1}));
}

TEST(BoundingBox, NoMatchingNodeIsFatal) {
    Objects3D scene, attached;
    add_mesh_node(scene, positions_mesh({0, 0, 0}), "crate");
    add_mesh_node(attached, positions_mesh({0, 0, 0}), "pole");
    scene.attached_scenes.push_back(&attached);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // A scene with no nodes at all gets its own message, apart from an unknown name.
    Objects3D empty;
    const Case cases[] = {
        {"unknown name", [&] { scene.get_bounding_box("barrel", true); }, "Couldn't find node barrel"},
        {"names match exactly", [&] { scene.get_bounding_box("Crate", false); }, "Couldn't find node Crate"},
        {"attached scene not asked", [&] { scene.get_bounding_box("pole", false); },
         "Couldn't find node pole"},
        {"centre", [&] { scene.get_center("barrel", false); }, "Couldn't find node barrel"},
        {"size", [&] { scene.get_size("barrel"); }, "Couldn't find node barrel"},
        {"empty scene", [&] { empty.get_bounding_box(std::nullopt, true); },
         "Couldn't find node in a scene without nodes"},
    };
    // Each failure must be reported from objects3d.cpp itself, with the expected text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FatalReport report = capture_report(c.call);
        EXPECT_EQ(report_message(report), c.message);
        EXPECT_TRUE(reported_from(report, OBJECTS3D_SOURCE)) << report.caption;
    }
}

TEST(BoundingBox, BrokenObjectsAreFatalRatherThanReadPastTheirData) {
    Objects3D scene;
    add_mesh_node(scene, positions_mesh({0, 0, 0, 1, 1, 1}), "part");
    GeomObject& object = *scene.geom_objects[0];

    // Index 2 is one past the two vertices, and -1 is caught as well, so indices are checked
    // against both ends.
    object.ivertices = {0, 2};
    EXPECT_EQ(report_message(capture_report([&] { scene.get_bounding_box(std::nullopt, false); })),
              "Vertex index 2 out of range in object mesh");
    object.ivertices = {-1};
    EXPECT_EQ(report_message(capture_report([&] { scene.get_bounding_box(std::nullopt, false); })),
              "Vertex index -1 out of range in object mesh");

    // A null mesh is reported by its name before any vertex is read.
    object.mesh_ptr = nullptr;
    EXPECT_EQ(report_message(capture_report([&] { scene.get_bounding_box(std::nullopt, false); })),
              "obj->mesh_ptr is NULL");

    // nodes[1] is the node add_mesh_node put under the master node; with only one object, index 5
    // is out of range.
    scene.nodes[1]->objects = {5};
    EXPECT_EQ(report_message(capture_report([&] { scene.get_bounding_box(std::nullopt, false); })),
              "Object index 5 out of range for 1 records");

    scene.nodes[1]->objects.clear();
    // Making node 0 a child of node 1 closes a cycle, and the walk reports it instead of recursing
    // without end.
    scene.nodes[1]->children = {0};  // the master node under its own child
    EXPECT_EQ(report_message(capture_report([&] { scene.get_bounding_box(std::nullopt, false); })),
              "Node 1 is its own descendant");
}

}  // namespace
