// Objects3D::load on a real context: the extension rule, and the build run's path — a document
// loaded in write mode leaves its compiled entries in the container, from which read mode
// rebuilds the same scene with the document gone.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "box_recorder.h"
#include "collada_documents.h"
#include "gl_test_window.h"
#include "image_writers.h"
#include "read_back.h"
#include "scene_records.h"
#include "temp_folder.h"
#include "util/data/data.h"
#include "util/objects3d/objects3d.h"

namespace {

class SceneLoadGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { open_test_window(64, 64); }
    void SetUp() override {
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        reset_datafile_for_tests();
    }
    void TearDown() override { reset_datafile_for_tests(); }

    const std::string document = collada_document(
        one_triangle_geometry("tri") +
            "<library_lights><light id=\"lamp\"><technique_common><point><color>1 1 1</color>"
            "</point></technique_common></light></library_lights>",
        "<node id=\"Shape\"><translate>0 0 -2</translate><instance_geometry url=\"#tri\"/></node>"
        "<node id=\"Lamp\"><translate>1 2 3</translate><instance_light url=\"#lamp\"/></node>");
    // A load that fails fails the test instead of waiting at its box.
    FatalReportCatcher catcher;
    TempFolder folder{"tms-scene-load"};
    CurrentFolder in_folder{folder.path()};
};

TEST_F(SceneLoadGlTest, OnlyColladaNamesLoad) {
    folder.write("models/Scene.DAE", document);
    Objects3D upper;
    EXPECT_TRUE(upper.load("models/Scene.DAE"));
    EXPECT_EQ(upper.file_name, "models/Scene.DAE");
    EXPECT_FALSE(upper.nodes.empty());
    EXPECT_EQ(upper.master_node, upper.nodes[0].get());

    for (const char* name : {"models/Scene.obj", "models/Scene.DAE.txt", "dae", "", "models/Scenedae"}) {
        SCOPED_TRACE(name);
        Objects3D scene;
        EXPECT_FALSE(scene.load(name));
        EXPECT_EQ(scene.file_name, name);
        EXPECT_TRUE(scene.nodes.empty() && scene.geom_objects.empty() && scene.meshes.empty() &&
                    scene.materials.empty() && scene.lights.empty() && scene.cameras.empty() &&
                    scene.animations.empty() && scene.controllers.empty());
        EXPECT_EQ(scene.master_node, nullptr);
    }
}

TEST_F(SceneLoadGlTest, ReadModeRebuildsTheSceneFromTheContainerAlone) {
    folder.write("models/scene.dae", document);
    set_datafile_mode(DATAFILE_MODE_WRITE);
    Objects3D built;
    ASSERT_TRUE(built.load("models/scene.dae"));
    write_datafile("data.trv");
    ASSERT_EQ(std::remove("models/scene.dae"), 0);

    reset_datafile_for_tests();
    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile("data.trv");
    Objects3D scene;
    ASSERT_TRUE(scene.load("models/scene.dae"));
    expect_same_records(built, scene);
    ASSERT_FALSE(scene.nodes.empty());
    EXPECT_EQ(scene.master_node, scene.nodes[0].get());
    for (size_t i = 0; i < scene.nodes.size(); ++i) EXPECT_EQ(scene.nodes[i]->this_index, int(i));
    // Fitted as after any load: the light's attenuation aims at the scene's centre, and its
    // shadow range spans the scene.
    ASSERT_EQ(scene.lights.size(), 1u);
    const Light& light = *scene.lights[0];
    const float distance = length(scene.get_center(std::nullopt, true) - light.position);
    EXPECT_FLOAT_EQ(light.linear_attenuation, 1.0f / (distance * 10.0f));
    EXPECT_EQ(light.constant_attenuation, 1.0f);
    EXPECT_EQ(light.quadratic_attenuation, 0.0f);
    EXPECT_EQ(light.shadow_far, scene.get_size(std::nullopt) * 2.0f);
}

// The scene drawn once through its first camera into the cleared window, read back.
std::vector<uint8_t> drawn(Objects3D& scene) {
    constexpr int SIZE = 64;
    glViewport(0, 0, SIZE, SIZE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    scene.set_viewport(SIZE, SIZE, 1.0f);
    scene.render(false);
    glFinish();
    return read_rgba_frame(SIZE, SIZE);
}

TEST_F(SceneLoadGlTest, ContainerScenesDrawTheSamePixelsAsTheirDocuments) {
    // The sample document with its wood picture (a TGA under the PNG's name plus ".tga"): a
    // textured, skinned and animated scene; and a cube of the corpus. Both have a camera.
    folder.write("models/wood.png.tga", tga_file(make_picture(4, 2, 3), false));
    std::string sample = collada_sample_document();
    sample.replace(sample.find("Wood.PNG"), 8, "Wood.PNG.tga");
    folder.write("models/sample.dae", sample);
    for (const std::string& file : {std::string("models/sample.dae"),
                                    std::string("/usr/share/assimp/models/Collada/cube_triangulate.dae")}) {
        SCOPED_TRACE(file);
        reset_datafile_for_tests();
        Objects3D from_document;
        ASSERT_TRUE(from_document.load(file));
        const std::vector<uint8_t> expected = drawn(from_document);
        size_t lit = 0;
        for (size_t i = 0; i < expected.size(); i += 4)
            lit += expected[i] + expected[i + 1] + expected[i + 2] > 0;
        ASSERT_GT(lit, 40u) << "the document's scene covers some of the picture";

        set_datafile_mode(DATAFILE_MODE_WRITE);
        Objects3D built;
        ASSERT_TRUE(built.load(file));
        write_datafile("data.trv");
        reset_datafile_for_tests();
        set_datafile_mode(DATAFILE_MODE_READ);
        read_datafile("data.trv");
        Objects3D from_container;
        ASSERT_TRUE(from_container.load(file));
        EXPECT_TRUE(drawn(from_container) == expected);
        ASSERT_EQ(std::remove("data.trv"), 0);
    }
}

}  // namespace
