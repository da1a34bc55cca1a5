// Scenes built by hand: objects from meshes and materials, nodes that place them, visibility by
// node name and the world transform of a node.
#include <gtest/gtest.h>

#include "matrix_near.h"
#include "report_capture.h"
#include "scene_builders.h"
#include "util/objects3d/objects3d.h"
#include "util/texture/texture.h"

namespace {

// The source path a fatal report from the scene code should name; the visibility test matches it
// against the report through reported_from.
const char* const OBJECTS3D_SOURCE = "src\\util\\objects3d\\objects3d.cpp";

// The indices 0 to n-1 in order, the index list expected for n elements; empty when n is zero.
IndexList count_to(int n) {
    IndexList indices;
    for (int i = 0; i < n; ++i) indices.push_back(i);
    return indices;
}

TEST(CreateObject, IndexesEveryElementOfEachArray) {
    struct Case {
        const char* name;
        int vertex_floats, vertices_stride, normal_floats, normals_stride, texcoord_floats, texcoords_stride;
        int vertices, normals, texcoords;
    };
    // Each expected count is the array's floats divided by its stride, rounded down: in the second
    // case 7/3 gives 2 vertices, 4/3 one normal and 7/2 three texture coordinates. A stride of 0
    // gives no indices, whatever the floats.
    const Case cases[] = {
        {"all three arrays", 12, 3, 6, 3, 8, 2, 4, 2, 4},
        {"a partial last element is left out", 7, 3, 4, 3, 7, 2, 2, 1, 3},
        {"absent arrays (stride 0)", 9, 3, 0, 0, 4, 0, 3, 0, 0},
        {"no arrays at all", 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects3D scene;
        // Mesh and material are handed over by raw pointer and never deleted here; the checks
        // below find the same pointers in the scene's meshes and materials through get().
        Mesh* mesh = new Mesh;
        mesh->name = "shape";
        mesh->vertices.assign(size_t(c.vertex_floats), 0.5f);
        mesh->vertices_stride = c.vertices_stride;
        mesh->normals.assign(size_t(c.normal_floats), 0.0f);
        mesh->normals_stride = c.normals_stride;
        mesh->texcoords.assign(size_t(c.texcoord_floats), 0.0f);
        mesh->texcoords_stride = c.texcoords_stride;
        Material* material = new Material;

        // The first mesh and material the scene sees take index 0 in their lists, which is why
        // mesh_id and material_index are checked against 0.
        const GeomObject* object = scene.create_object(mesh, material);

        ASSERT_EQ(scene.geom_objects.size(), 1u);
        EXPECT_EQ(scene.geom_objects[0].get(), object);
        EXPECT_EQ(object->name, "shape");
        EXPECT_EQ(object->mesh_id, 0);
        EXPECT_EQ(object->mesh_ptr, mesh);
        EXPECT_EQ(scene.meshes[0].get(), mesh);
        EXPECT_EQ(object->material_index, 0);
        EXPECT_EQ(scene.materials[0].get(), material);
        EXPECT_EQ(object->ivertices, count_to(c.vertices));
        EXPECT_EQ(object->inormals, count_to(c.normals));
        EXPECT_EQ(object->itexcoords, count_to(c.texcoords));
        EXPECT_TRUE(scene.nodes.empty()) << "an object is placed by add_object only";
    }
}

// A mesh or material passed again by the same pointer keeps its first index; only a pointer not
// yet in the scene is appended.
TEST(CreateObject, SharesMeshesAndMaterialsAlreadyInTheScene) {
    Objects3D scene;
    Mesh* first_mesh = positions_mesh({0, 0, 0});
    Mesh* second_mesh = positions_mesh({1, 1, 1});
    Material* red = new Material;
    Material* green = new Material;

    const GeomObject* a = scene.create_object(first_mesh, red);
    // The same pair twice still makes a second, distinct object, so geom_objects grows to 4 while
    // meshes and materials stay at 2.
    const GeomObject* b = scene.create_object(first_mesh, red);
    const GeomObject* c = scene.create_object(second_mesh, green);
    // A pairing never used before still reuses both indices: first_mesh stays 0 and green stays 1.
    const GeomObject* d = scene.create_object(first_mesh, green);

    EXPECT_EQ(scene.meshes.size(), 2u);
    EXPECT_EQ(scene.materials.size(), 2u);
    EXPECT_EQ(scene.geom_objects.size(), 4u);
    EXPECT_EQ(a->mesh_id, b->mesh_id);
    EXPECT_EQ(a->material_index, b->material_index);
    EXPECT_NE(a, b);
    EXPECT_EQ(c->mesh_id, 1);
    EXPECT_EQ(c->material_index, 1);
    EXPECT_EQ(d->mesh_id, 0);
    EXPECT_EQ(d->material_index, 1);
    EXPECT_EQ(scene.meshes[size_t(d->mesh_id)].get(), d->mesh_ptr);
}

// Texture coordinates in the array are not enough: with stride 0 they count as absent, as in the
// second case.
TEST(CreateObject, IsTexturedWhenTheMaterialHasATextureAndTheMeshTextureCoordinates) {
    struct Case {
        bool texture;
        int texcoords_stride;
        bool textured;
    };
    const Case cases[] = {{true, 2, true}, {true, 0, false}, {false, 2, false}, {false, 0, false}};
    // Declared outside the loop, so the texture outlives every scene whose material points at it.
    Texture texture;
    for (const Case& c : cases) {
        Objects3D scene;
        Mesh* mesh = positions_mesh({0, 0, 0});
        mesh->texcoords = {0.5f, 0.5f};
        mesh->texcoords_stride = c.texcoords_stride;
        Material* material = new Material;
        material->diffuse_texture = c.texture ? &texture : nullptr;
        EXPECT_EQ(scene.create_object(mesh, material)->textured, c.textured)
            << "texture " << c.texture << ", texcoords_stride " << c.texcoords_stride;
    }
}

// The master node is made on the first add_object, at index 0 with parent -1; each later node
// stores its parent's index and is appended to that parent's children.
TEST(AddObject, MakesTheMasterNodeFirstAndHangsNodesUnderTheirParents) {
    Objects3D scene;
    GeomObject* ball = scene.create_object(positions_mesh({0, 0, 0}), new Material);
    GeomObject* stick = scene.create_object(positions_mesh({1, 0, 0}), new Material);

    Node* first = scene.add_object(ball);
    ASSERT_EQ(scene.nodes.size(), 2u);
    EXPECT_EQ(scene.master_node, scene.nodes[0].get());
    EXPECT_EQ(scene.master_node->name, "Master node");
    EXPECT_EQ(scene.master_node->parent, -1);
    EXPECT_EQ(first, scene.nodes[1].get());
    EXPECT_EQ(first->parent, 0);
    EXPECT_EQ(first->objects, IndexList{0});

    Node* second = scene.add_object(stick, first);
    // An explicit nullptr parent hangs the node under the master node, as omitting the parent
    // does.
    Node* third = scene.add_object(ball, nullptr);
    ASSERT_EQ(scene.nodes.size(), 4u);
    EXPECT_EQ(second->parent, 1);
    EXPECT_EQ(second->objects, IndexList{1});
    EXPECT_EQ(third->parent, 0);
    EXPECT_EQ(third->objects, IndexList{0});  // one object may hang on several nodes
    // Children are listed in the order they were added: nodes 1 and 3 hang on the master node,
    // node 2 on the first node.
    EXPECT_EQ(scene.master_node->children, (IndexList{1, 3}));
    EXPECT_EQ(first->children, IndexList{2});
    EXPECT_EQ(scene.geom_objects.size(), 2u);
    for (size_t i = 0; i < scene.nodes.size(); ++i) EXPECT_EQ(scene.nodes[i]->this_index, int(i));
}

// An object made outside create_object is appended to geom_objects, here at index 1 after the one
// already created.
TEST(AddObject, AdoptsAnObjectNotYetInTheScene) {
    Objects3D scene;
    scene.create_object(positions_mesh({0, 0, 0}), new Material);
    GeomObject* loose = new GeomObject;
    const Node* node = scene.add_object(loose);
    ASSERT_EQ(scene.geom_objects.size(), 2u);
    EXPECT_EQ(scene.geom_objects[1].get(), loose);
    EXPECT_EQ(node->objects, IndexList{1});
}

// The parent must be a node of this scene; otherwise the call ends in a fatal report and the
// foreign node gains no child.
TEST(AddObject, RefusesAParentFromAnotherScene) {
    Objects3D scene, other;
    Node* foreign = add_mesh_node(other, positions_mesh({0, 0, 0}), "foreign");
    add_mesh_node(scene, positions_mesh({0, 0, 0}), "own");
    GeomObject* object = scene.geom_objects[0].get();
    const FatalReport report = capture_report([&] { scene.add_object(object, foreign); });
    EXPECT_EQ(report_message(report), "Parent node foreign is not in this scene");
    EXPECT_TRUE(foreign->children.empty());
}

// Three nodes named "lamp" (two of them) and "table".
struct NamedNodes {
    // After the master node at index 0 come lamp at 1, table at 2 and lamp at 3.
    NamedNodes() {
        for (const char* name : {"lamp", "table", "lamp"})
            add_mesh_node(scene, positions_mesh({0, 0, 0}), name);
    }
    bool visible(size_t i) const { return scene.nodes[i]->visible; }
    Objects3D scene;
};

// Names are compared without regard to case, and every node that matches is changed, not just the
// first.
TEST(NodeVisibility, ChangesEveryNodeOfTheNameWrittenInAnyCase) {
    NamedNodes named;
    named.scene.set_node_visible("LaMP", false);
    EXPECT_TRUE(named.visible(0));  // the master node
    EXPECT_FALSE(named.visible(1));
    EXPECT_TRUE(named.visible(2));
    EXPECT_FALSE(named.visible(3));

    // Each call touches only the nodes of its name: the lamps shown again leave the hidden table
    // as it is.
    named.scene.set_node_visible("lamp", true);
    named.scene.set_node_visible("table", false);
    EXPECT_TRUE(named.visible(1));
    EXPECT_FALSE(named.visible(2));
    EXPECT_TRUE(named.visible(3));
}

// An unknown name is reported as the caller wrote it and changes no node; a scene with no nodes
// fails its assert before any search.
TEST(NodeVisibility, AnUnknownNameOrAnEmptySceneIsFatal) {
    NamedNodes named;
    FatalReport report = capture_report([&] { named.scene.set_node_visible("Sofa", false); });
    EXPECT_EQ(report_message(report), "Couldn't find node Sofa");  // as the caller wrote it
    EXPECT_TRUE(reported_from(report, OBJECTS3D_SOURCE)) << report.caption;
    for (size_t i = 0; i < named.scene.nodes.size(); ++i) EXPECT_TRUE(named.visible(i));

    Objects3D empty;
    report = capture_report([&] { empty.set_node_visible("lamp", true); });
    EXPECT_EQ(report_message(report), "Failed assert nodes.size() > 0");
}

// The chain is multiplied onto m from the root down: start, master, arm, hand. For the hand's
// origin: (0,0,0) moved by (0,2,0) is (0,2,0), turned 90 degrees about z is (-2,0,0), moved by
// (1,0,0) is (-1,0,0).
TEST(WorldMatrix, MultipliesTheChainFromTheRootDownOntoTheGivenMatrix) {
    Objects3D scene;
    Node* arm = add_mesh_node(scene, positions_mesh({0, 0, 0}), "arm", Matrix::rotation(90, 0, 0, 1));
    Node* hand = add_mesh_node(scene, positions_mesh({0, 0, 0}), "hand", Matrix::translation(0, 2, 0), arm);
    scene.master_node->matrix = Matrix::translation(1, 0, 0);
    const Matrix start = Matrix::scaling(2, 2, 2);

    Matrix m = start;
    scene.world_matrix(hand->this_index, m);
    EXPECT_TRUE(matrix_near(
        m,
        start * Matrix::translation(1, 0, 0) * Matrix::rotation(90, 0, 0, 1) * Matrix::translation(0, 2, 0),
        1e-6f));
    // Starting from a default Matrix, which the root check below shows acts as the identity, the
    // result is the world transform alone.
    Matrix world;
    scene.world_matrix(hand->this_index, world);
    EXPECT_TRUE(vector_near(world.transform_point({0, 0, 0, 1}), {-1, 0, 0, 1}, 1e-6f));

    Matrix root;
    scene.world_matrix(0, root);
    EXPECT_EQ(root, Matrix::translation(1, 0, 0));
}

// The scene has 2 nodes once "only" is added (the master node and it), so index 2 is the first out
// of range.
TEST(WorldMatrix, NeedsNodesAndAnIndexAmongThem) {
    Objects3D scene;
    Matrix m;
    EXPECT_EQ(report_message(capture_report([&] { scene.world_matrix(0, m); })),
              "Failed assert nodes.size() > 0");
    add_mesh_node(scene, positions_mesh({0, 0, 0}), "only");
    EXPECT_EQ(report_message(capture_report([&] { scene.world_matrix(2, m); })),
              "Node index 2 out of range for 2 records");
    // A node that is its own parent is reported as a loop rather than followed without end.
    scene.nodes[1]->parent = 1;  // its own parent
    EXPECT_EQ(report_message(capture_report([&] { scene.world_matrix(1, m); })),
              "Node 1 has a loop of parents");
}

}  // namespace
