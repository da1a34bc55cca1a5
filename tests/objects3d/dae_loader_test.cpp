// The COLLADA reader on documents that hold each kind of element it takes: the values every
// record gets, how nodes place cameras, lights and geometry, material binding and joints.
#include <gtest/gtest.h>

#include "collada_documents.h"
#include "collada_test_support.h"
#include "matrix_near.h"
#include "util/objects3d/objects3d.h"

namespace {

// Tolerance for computed floats. Checks of values read straight from the document pass 0 instead.
constexpr float EPSILON = 1e-5f;

// Returns an AssertionResult rather than a bool, so a failing EXPECT_TRUE prints the four actual
// components. Each component must lie within EPSILON of its expected value.
testing::AssertionResult colour_is(const Color& c, float r, float g, float b, float a) {
    if (std::fabs(c.r - r) <= EPSILON && std::fabs(c.g - g) <= EPSILON && std::fabs(c.b - b) <= EPSILON &&
        std::fabs(c.a - a) <= EPSILON)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Each test reads the sample document anew, stored as models/sample.dae inside the test's folder,
// so texture paths resolve against that subdirectory. directory() builds that path with its
// trailing slash.
class ColladaSample : public testing::Test {
protected:
    void SetUp() override { scene = files.read(collada_sample_document(), "models/sample.dae"); }
    std::string directory() const { return files.folder.path() + "/models/"; }

    ColladaFiles files;
    ColladaScene scene;
};

TEST_F(ColladaSample, ReadsPerspectiveCamerasAndPlacesThemByTheirNode) {
    ASSERT_EQ(scene.cameras.size(), 1u);
    const Camera& camera = *scene.cameras[0];
    EXPECT_EQ(camera.name, "cam");
    EXPECT_FLOAT_EQ(camera.yfov, 40);
    EXPECT_FLOAT_EQ(camera.xfov, -1);  // not given: the camera's default
    EXPECT_FLOAT_EQ(camera.znear, 0.5f);
    EXPECT_FLOAT_EQ(camera.zfar, 300);
    // The view matrix is the inverse of the node's placement.
    EXPECT_TRUE(matrix_near(camera.matrix, Matrix::translation(0, 0, -5), EPSILON));
}

TEST_F(ColladaSample, ReadsPointAndDirectionalLightsAndPlacesThemByTheirNode) {
    ASSERT_EQ(scene.lights.size(), 2u);
    const Light& lamp = *scene.lights[0];
    EXPECT_EQ(lamp.name, "lamp");
    EXPECT_EQ(lamp.type, LIGHT_TYPE_POINT);
    for (const Color* c : {&lamp.ambient, &lamp.diffuse, &lamp.specular})
        EXPECT_TRUE(colour_is(*c, 1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(lamp.constant_attenuation, 2);
    EXPECT_FLOAT_EQ(lamp.linear_attenuation, 0.5f);
    EXPECT_FLOAT_EQ(lamp.quadratic_attenuation, 0.25f);
    EXPECT_TRUE(vector_near(lamp.position, {1, 2, 3, 1}, EPSILON));
    // A point light's position has w exactly 1, checked without tolerance, unlike x, y and z
    // above.
    EXPECT_EQ(lamp.position.w, 1.0f);

    const Light& sun = *scene.lights[1];
    EXPECT_EQ(sun.name, "sun");
    EXPECT_EQ(sun.type, LIGHT_TYPE_DIRECTIONAL);
    EXPECT_TRUE(colour_is(sun.diffuse, 0.5f, 0.5f, 0.5f, 1));
}

TEST_F(ColladaSample, GivesEachMaterialItsEffectsColoursAndTextureFile) {
    // The built-in material comes first, at index 0, with fixed grey colours, and the document's
    // materials follow it.
    ASSERT_EQ(scene.materials.size(), 3u);
    const Material& dummy = *scene.materials[0];
    EXPECT_EQ(dummy.name, "dummy");
    EXPECT_TRUE(colour_is(dummy.emission, 0.1f, 0.1f, 0.1f, 1));
    EXPECT_TRUE(colour_is(dummy.ambient, 0.1f, 0.1f, 0.1f, 1));
    EXPECT_TRUE(colour_is(dummy.diffuse, 0.6f, 0.6f, 0.6f, 1));
    EXPECT_TRUE(colour_is(dummy.specular, 0.6f, 0.6f, 0.6f, 1));

    const Material& red = *scene.materials[1];
    EXPECT_EQ(red.name, "red");
    EXPECT_EQ(red.fx, "red-fx");
    EXPECT_TRUE(colour_is(red.emission, 0, 0, 0, 1));
    EXPECT_TRUE(colour_is(red.ambient, 0.2f, 0, 0, 1));
    EXPECT_TRUE(colour_is(red.diffuse, 0.8f, 0, 0, 1));
    EXPECT_TRUE(colour_is(red.specular, 1, 1, 1, 1));
    EXPECT_FLOAT_EQ(red.shininess, 125);  // 500 halved twice
    EXPECT_TRUE(red.diff_tex_fname.empty());

    const Material& wood = *scene.materials[2];
    EXPECT_EQ(wood.name, "wood-material");
    EXPECT_TRUE(colour_is(wood.emission, 1, 1, 1, 1));       // no emission element
    EXPECT_TRUE(colour_is(wood.diffuse, 0.6f, 0.8f, 1, 1));  // twice the ambient, at most 1
    EXPECT_FLOAT_EQ(wood.shininess, 20);
    // Through the sampler and surface parameters to the image; only the file's own name (lower
    // case) counts, found beside the document.
    EXPECT_EQ(wood.diff_tex_fname, directory() + "wood.png");
    EXPECT_TRUE(wood.glow_tex_fname.empty());
    EXPECT_EQ(wood.diffuse_texture, nullptr);  // made by the GL layer
    // The texture list holds wood.png once, with the same full path that the material stores.
    EXPECT_EQ(scene.texture_files, std::vector<std::string>{directory() + "wood.png"});
    EXPECT_EQ(scene.document_directory, directory());
}

TEST_F(ColladaSample, ReadsMeshArraysAndOneObjectPerTrianglesOrPolygonsElement) {
    ASSERT_EQ(scene.meshes.size(), 2u);
    const Mesh& box = *scene.meshes[0];
    EXPECT_EQ(box.name, "box");
    // Spread over lines and tabs in the document.
    EXPECT_EQ(box.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(box.vertices_stride, 3);
    EXPECT_EQ(box.normals, (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(box.texcoords_stride, 2);
    // Eight floats are four texture coordinates of stride 2.
    EXPECT_EQ(box.texcoords.size(), 8u);
    // Each corner of the box's primitives takes three indices, with the normal's index at offset
    // 1.
    EXPECT_EQ(box.stride, 3);
    EXPECT_EQ(box.offnormal, 1);

    ASSERT_EQ(scene.geom_objects.size(), 3u);
    const GeomObject& triangles = *scene.geom_objects[0];
    EXPECT_EQ(triangles.name, "box");
    EXPECT_EQ(triangles.mesh_ptr, &box);
    EXPECT_EQ(triangles.ivertices, (IndexList{0, 1, 2}));
    // Every corner uses normal 0, the mesh's only normal.
    EXPECT_EQ(triangles.inormals, (IndexList{0, 0, 0}));
    EXPECT_EQ(triangles.itexcoords, (IndexList{0, 1, 2}));
    const GeomObject& polygon = *scene.geom_objects[1];
    EXPECT_EQ(polygon.mesh_id, 0);
    EXPECT_EQ(polygon.ivertices, (IndexList{0, 1, 2, 0, 2, 3}));  // the fan around corner 0
    EXPECT_EQ(polygon.itexcoords, (IndexList{0, 1, 2, 0, 2, 3}));
    // The third object comes from the second mesh, the skin's geometry.
    EXPECT_EQ(scene.geom_objects[2]->mesh_id, 1);
}

TEST_F(ColladaSample, BindsMaterialsThroughInstanceMaterialsAndTheMaterialSuffix) {
    const GeomObject& triangles = *scene.geom_objects[0];
    EXPECT_EQ(triangles.material_symbol, "red");  // symbol RedSym bound to #Red
    EXPECT_EQ(triangles.material_index, 1);
    EXPECT_FALSE(triangles.textured);
    const GeomObject& polygon = *scene.geom_objects[1];
    // #Wood names no material; "wood-material" does.
    EXPECT_EQ(polygon.material_symbol, "wood-material");
    EXPECT_EQ(polygon.material_index, 2);
    EXPECT_TRUE(polygon.textured);
    EXPECT_EQ(scene.geom_objects[2]->material_index, 0);  // no material attribute: the built-in one
}

TEST_F(ColladaSample, BuildsTheNodeTreeWithTransformsAnimationsAndJointDepths) {
    const char* names[] = {"Master node", "camnode", "lampnode", "lampchild",
                           "boxnode",     "bone1",   "bone2",    "skinnode"};
    // Parent indices point into the same list, with -1 for the root. lampchild hangs under
    // lampnode and bone2 under bone1, which is why both are absent from the root's children below.
    const int parents[] = {-1, 0, 0, 2, 0, 0, 5, 0};
    ASSERT_EQ(scene.nodes.size(), std::size(names));
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(scene.nodes[i]->name, names[i]);
        EXPECT_EQ(scene.nodes[i]->this_index, int(i));
        EXPECT_EQ(scene.nodes[i]->parent, parents[i]);
    }
    EXPECT_EQ(scene.nodes[0]->children, (IndexList{1, 2, 4, 5, 7}));
    EXPECT_TRUE(matrix_near(scene.nodes[4]->matrix, Matrix::translation(5, 6, 7), 0));
    // Transform elements compose on the right; the rotation axis is normalised.
    EXPECT_TRUE(matrix_near(scene.nodes[2]->matrix,
                            Matrix::translation(1, 2, 3) * Matrix::rotation(90, 0, 0, 1), EPSILON));
    // Worked: the 90-degree rotation about z takes (1, 0, 0) to (0, 1, 0), and the translation
    // then adds (1, 2, 3), giving (1, 3, 3). So the rotation reaches a point first.
    EXPECT_TRUE(vector_near(scene.nodes[2]->matrix.transform_point({1, 0, 0, 1}), {1, 3, 3, 1}, EPSILON));
    EXPECT_TRUE(matrix_near(scene.nodes[3]->matrix, Matrix::scaling(2, 3, 4), 0));
    EXPECT_EQ(scene.nodes[4]->objects, (IndexList{0, 1}));
    EXPECT_EQ(scene.nodes[1]->cameras, (IndexList{0}));
    EXPECT_EQ(scene.nodes[2]->lights, (IndexList{0}));
    EXPECT_EQ(scene.nodes[5]->animations, (IndexList{0}));
    EXPECT_EQ(scene.nodes[6]->animations, (IndexList{1}));
    // Nodes that are not joints keep -1. bone1 is a top joint at depth 0, and bone2, its child, is
    // at depth 1.
    EXPECT_EQ(scene.nodes[1]->joint_depth, -1);
    EXPECT_EQ(scene.nodes[5]->joint_depth, 0);
    EXPECT_EQ(scene.nodes[6]->joint_depth, 1);
}

TEST_F(ColladaSample, ReadsSkinsResolvesTheirJointsAndPreparesTheSkinnedObject) {
    ASSERT_EQ(scene.controllers.size(), 1u);
    const Controller& skin = *scene.controllers[0];
    EXPECT_EQ(skin.id, "skin");
    EXPECT_EQ(skin.skin_source, "skin-geo");
    EXPECT_EQ(skin.joint_strings, (std::vector<std::string>{"bone1", "bone2"}));
    // The joint names resolve to node indices: bone1 and bone2 are nodes 5 and 6.
    EXPECT_EQ(skin.joints, (IndexList{5, 6}));
    EXPECT_EQ(skin.weights, (std::vector<float>{1, 0.5f}));
    EXPECT_EQ(skin.vcounts, (IndexList{1, 2, 1}));
    // With weight_offset 1 each pair is (joint, weight). vcounts 1, 2, 1 sum to four pairs, which
    // is eight ints, read as (0,0), (0,1), (1,1), (1,0), so the middle vertex takes both joints.
    EXPECT_EQ(skin.v, (IndexList{0, 0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(skin.weight_offset, 1);
    ASSERT_EQ(skin.inv_bind_matrices.size(), 2u);
    EXPECT_TRUE(matrix_near(skin.inv_bind_matrices[0], Matrix::translation(-1, 0, 0), 0));
    EXPECT_TRUE(matrix_near(skin.inv_bind_matrices[1], Matrix::translation(0, -2, 0), 0));
    EXPECT_TRUE(matrix_near(skin.bind_shape_matrix, Matrix(), 0));

    const Node& skin_node = *scene.nodes[7];
    EXPECT_EQ(skin_node.controllers, (IndexList{0}));
    EXPECT_EQ(skin_node.objects, (IndexList{2}));
    const GeomObject& skinned = *scene.geom_objects[2];
    // The deformed arrays start equal to the second mesh's vertex and normal arrays.
    EXPECT_EQ(skinned.vertices_deformed, scene.meshes[1]->vertices);
    EXPECT_EQ(skinned.normals_deformed, scene.meshes[1]->normals);
    // One list per float of the vertex array; vertex k lists the normals of its corners.
    ASSERT_EQ(skinned.normals_from_vertex.size(), 9u);
    EXPECT_EQ(skinned.normals_from_vertex[0], IndexList{0});
    EXPECT_EQ(skinned.normals_from_vertex[1], IndexList{1});
    EXPECT_EQ(skinned.normals_from_vertex[2], IndexList{0});
    EXPECT_TRUE(skinned.normals_from_vertex[3].empty());
}

TEST_F(ColladaSample, ReadsRotationAndNestedTranslationChannels) {
    ASSERT_EQ(scene.animations.size(), 2u);
    const Animation& turn = *scene.animations[0];
    EXPECT_EQ(turn.id, "turn");
    EXPECT_EQ(turn.target, "bone1");
    EXPECT_EQ(turn.anim_type, ANIM_TYPE_ROTATION);
    EXPECT_TRUE(vector_near(turn.axis, {0, 1, 0, 1}, 0));
    EXPECT_EQ(turn.timeline, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(turn.rotation_amount, (std::vector<float>{0, 90, 180}));
    EXPECT_EQ(turn.interpolation,
              (IndexList{ANIM_INTERPOLATION_LINEAR, ANIM_INTERPOLATION_LINEAR, ANIM_INTERPOLATION_BEZIER}));
    // Stride 1 means one interpolation code per key: three codes for the three key times.
    EXPECT_EQ(turn.interpolation_stride, 1);

    const Animation& slide = *scene.animations[1];
    EXPECT_EQ(slide.id, "slide");  // the outer element's id; the keys come from the inner one
    EXPECT_EQ(slide.target, "bone2");
    EXPECT_EQ(slide.anim_type, ANIM_TYPE_TRANSLATION);
    ASSERT_EQ(slide.translation.size(), 2u);
    // The second key's translation is (3, 2, 1), stored as a point with w 1.
    EXPECT_TRUE(vector_near(slide.translation[1], {3, 2, 1, 1}, 0));
}

TEST_F(ColladaSample, BecomesTheScenesRecordListsWithItsRootAsTheMasterNode) {
    Objects3D objects;
    const Node* root = scene.nodes[0].get();
    // place_collada_scene moves the records into objects. The root pointer taken before the call
    // is the master node after it, and scene.nodes is left empty, so the nodes are handed over
    // rather than duplicated.
    place_collada_scene(scene, objects);
    EXPECT_EQ(objects.master_node, root);
    EXPECT_EQ(objects.nodes.size(), 8u);
    EXPECT_EQ(objects.cameras.size(), 1u);
    EXPECT_EQ(objects.lights.size(), 2u);
    EXPECT_EQ(objects.materials.size(), 3u);
    EXPECT_EQ(objects.controllers.size(), 1u);
    EXPECT_EQ(objects.animations.size(), 2u);
    EXPECT_EQ(objects.meshes.size(), 2u);
    EXPECT_EQ(objects.geom_objects.size(), 3u);
    EXPECT_TRUE(scene.nodes.empty());
    // The box at (5, 6, 7) and the skin's triangle at the origin, (0..2, 0..2, 0).
    const BoundingBox box = objects.get_bounding_box(std::nullopt, false);
    EXPECT_TRUE(vector_near(box.min, {0, 0, 0, 1}, EPSILON));
    // The box's vertices span 0 to 1 in x and y at z 0. Placed at (5, 6, 7), they reach the
    // maximum (6, 7, 7), while the skin's triangle supplies the minimum at the origin.
    EXPECT_TRUE(vector_near(box.max, {6, 7, 7, 1}, EPSILON));
}

}  // namespace
