// The sound-system model as the build writes it, read back through the scene reader: its named
// parts, cameras, lights, pictures and skin, an animation that loops and is under way 74 seconds
// into the track, the compiled copy in the show's container, and a generator that writes the
// same bytes every time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "scene_records.h"
#include "sound_system.h"
#include "temp_folder.h"
#include "util/data/data.h"
#include "util/objects3d/dae_loader.h"
#include "util/objects3d/internal_format.h"
#include "util/objects3d/objects3d.h"

namespace {

const std::string MODEL = std::string("data/") + SOUND_SYSTEM_MODEL;
const float LOOP_SECONDS = float(model::SOUND_SYSTEM_LOOP_BEATS * 60.0 / model::SOUND_SYSTEM_TEMPO);

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SoundSystemModel : public testing::Test {
protected:
    void SetUp() override {
        auto root = std::make_unique<Node>();
        scene.master_node = root.get();
        ColladaScene loaded = parse_collada(MODEL, std::move(root));
        texture_files = loaded.texture_files;
        place_collada_scene(loaded, scene);
        scene.set_looping(true);
    }
    const Node& node(const std::string& name) const {
        for (const auto& n : scene.nodes)
            if (n->name == name) return *n;
        throw std::runtime_error("no node " + name);
    }
    const GeomObject& flag_cloth() const {
        return *scene.geom_objects[size_t(node("flag_cloth").objects.at(0))];
    }

    Objects3D scene;
    std::vector<std::string> texture_files;
};

TEST_F(SoundSystemModel, HasItsPartsCamerasLightsAndSkin) {
    EXPECT_EQ(scene.cameras.size(), 3u);
    EXPECT_GE(scene.lights.size(), 2u);
    for (const char* name : {"big_screen_poles", "canvas", "speaker_stack_left", "speaker_stack_right",
                             "amplifier", "mixing_desk", "bass_cone_left1", "mid_cone_right2", "lamp_swing"})
        EXPECT_FALSE(node(name).objects.empty()) << name;
    // The cameras hang on nodes and look at the rig: the stage's centre lies ahead of each (-z).
    for (const auto& camera : scene.cameras)
        EXPECT_LT(camera->get_matrix().transform_point(Vector{0, 0, 1.5f, 1}).z, -5.0f) << camera->get_name();
    // The second light is high above the stage, in front of it, to cast the stacks' shadows back.
    EXPECT_GT(scene.lights[1]->position.z, 5.0f);
    EXPECT_LT(scene.lights[1]->position.y, -2.0f);
    ASSERT_EQ(scene.controllers.size(), 1u);
    const Controller& skin = *scene.controllers[0];
    ASSERT_EQ(skin.joints.size(), 2u);
    EXPECT_EQ(scene.nodes[size_t(skin.joints[0])]->name, "flag_root");
    EXPECT_EQ(scene.nodes[size_t(skin.joints[1])]->name, "flag_tip");
    EXPECT_EQ(node("flag_cloth").objects.size(), 1u);
}

TEST_F(SoundSystemModel, MaterialsWearPicturesLyingBesideTheDocument) {
    const std::string folder = std::filesystem::path(MODEL).parent_path().string() + "/";
    int textured = 0;
    for (const auto& material : scene.materials) {
        if (material->diff_tex_fname.empty()) continue;
        ++textured;
        EXPECT_EQ(material->diff_tex_fname.rfind(folder, 0), 0u) << material->diff_tex_fname;
        EXPECT_TRUE(std::filesystem::is_regular_file(material->diff_tex_fname)) << material->diff_tex_fname;
    }
    EXPECT_EQ(textured, 5);
    EXPECT_EQ(texture_files.size(), 5u);
}

TEST_F(SoundSystemModel, AnimationLoopsAndIsUnderWayAt74Seconds) {
    EXPECT_NEAR(scene.animation_length, LOOP_SECONDS, 1e-5f);

    scene.update(74.0f, false);
    const Matrix lamp = node("lamp_swing").matrix;
    const std::vector<float> flag = flag_cloth().vertices_deformed;
    // The lamp hangs out of true: its rod (down the node's -z) leans by several degrees.
    const float lean = std::acos(-lamp.transform_point(Vector{0, 0, -1, 1}).z) * 180.0f / float(M_PI);
    EXPECT_GT(lean, 5.0f);
    // The cloth is bent away from its flat rest pose (all of it at y 0.1 +- 0.002).
    float most_off = 0;
    for (size_t i = 1; i < flag.size(); i += 3) most_off = std::max(most_off, std::fabs(flag[i] - 0.1f));
    EXPECT_GT(most_off, 0.2f);

    // One loop later it is all the same again.
    scene.update(74.0f + LOOP_SECONDS, false);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(node("lamp_swing").matrix[k], lamp[k], 1e-3f);
    const std::vector<float>& again = flag_cloth().vertices_deformed;
    for (size_t i = 0; i < flag.size(); ++i) ASSERT_NEAR(again[i], flag[i], 1e-3f) << i;
}

TEST_F(SoundSystemModel, ConesKickForwardOnTheBeat) {
    const float beat = float(60.0 / model::SOUND_SYSTEM_TEMPO);
    struct Case {
        float beats_in;
        float bass_forward;
    };
    // Just after the beat the bass cone is thrown 7 cm forward (-y), then sinks back by the next.
    const Case cases[] = {{0.0f, 0.0f}, {0.06f, 0.07f}, {0.48f, 0.07f * 0.42f / 0.84f}, {0.95f, 0.0f}};
    for (const Case& c : cases) {
        scene.update((180 + c.beats_in) * beat, true);
        const Matrix& m = node("bass_cone_left1").matrix;
        EXPECT_NEAR(-m[13], c.bass_forward, 1e-3f) << c.beats_in;
        EXPECT_NEAR(m[12], 0.0f, 1e-6f);
    }
}

// The build run loaded the model for the show and stored it compiled: the show's container gives
// back, without the document, the scene the document reads as.
TEST(SoundSystemContainer, TheShowsContainerHoldsTheModelCompiled) {
    Objects3D from_document, from_container;
    auto root = std::make_unique<Node>();
    from_document.master_node = root.get();
    ColladaScene loaded = parse_collada(MODEL, std::move(root));
    place_collada_scene(loaded, from_document);

    reset_datafile_for_tests();
    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile("data.trv");
    read_scene(from_container, MODEL);
    reset_datafile_for_tests();
    ASSERT_FALSE(from_container.nodes.empty());
    expect_same_records(from_document, from_container);
}

TEST(SoundSystemGenerator, WritesTheSameBytesEveryTime) {
    TempFolder folder;
    const std::string first = folder.path("a/model.dae"), second = folder.path("b/model.dae");
    for (const std::string& out : {first, second})
        ASSERT_EQ(std::system((std::string(GENERATE_MODEL_PROGRAM) + " '" + out + "'").c_str()), 0);
    const std::string bytes = file_bytes(first);
    EXPECT_GT(bytes.size(), 100000u);
    EXPECT_EQ(bytes, file_bytes(second));
    EXPECT_EQ(bytes, file_bytes(MODEL));
}

TEST(SoundSystemGenerator, RefusesBadArgumentsAndUnwritablePaths) {
    TempFolder folder;
    const std::string program = GENERATE_MODEL_PROGRAM;
    const std::string err = folder.path("err.txt");
    EXPECT_EQ(WEXITSTATUS(std::system((program + " 2> '" + err + "'").c_str())), 2);
    EXPECT_EQ(file_bytes(err), "usage: generate_model OUTPUT_FILE\n");
    // A folder where the document should go: nothing can be written there.
    std::filesystem::create_directories(folder.path("taken.dae"));
    EXPECT_EQ(
        WEXITSTATUS(std::system((program + " '" + folder.path("taken.dae") + "' 2> '" + err + "'").c_str())),
        1);
    EXPECT_EQ(file_bytes(err).rfind("generate_model: cannot write ", 0), 0u) << file_bytes(err);
}

}  // namespace
