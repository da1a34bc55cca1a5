// The sound-system shot in a real window with the show's model, music and programs: how init
// frames and lights the model, its viewport following the window, the camera jolting around its
// first pose until beat 181.5 and holding after it, and the animation following the music's
// position.
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rasta_scenes_fixture.h"
#include "scenes/scene_speakerwobble/scene_speakerwobble.h"
#include "scenes/scene_speakerwobble/wobble.h"
#include "screenshot_artifact.h"
#include "util/camera/camera.h"
#include "util/light/light.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

class SpeakerWobbleTest : public HeldDemoFixture {
protected:
    void SetUp() override {
        HeldDemoFixture::SetUp();
        demo = started({{make_scene<SpeakerWobble>, 180, 184}});
    }

    SpeakerWobble& shot() { return *static_cast<SpeakerWobble*>(demo->scenes[0]); }
    Matrix camera_matrix() { return shot().scene.cameras.at(shot().camera_index)->get_matrix(); }

    std::unique_ptr<Demo> demo;
};

float largest_difference(const Matrix& a, const Matrix& b) {
    float d = 0;
    for (int i = 0; i < 16; ++i) d = std::max(d, std::fabs(a.m[i] - b.m[i]));
    return d;
}

// How far the view's translation moved: the length of the difference of the fourth columns.
float translation_distance(const Matrix& a, const Matrix& b) {
    const float dx = a.m[12] - b.m[12], dy = a.m[13] - b.m[13], dz = a.m[14] - b.m[14];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST_F(SpeakerWobbleTest, InitFramesTheModelWithThreeCamerasAndKeepsItsSecondLight) {
    SpeakerWobble& s = shot();
    EXPECT_TRUE(s.lighting);
    EXPECT_TRUE(s.blend);
    EXPECT_FALSE(s.scene.shadow_cull_front);
    EXPECT_TRUE(s.scene.looping);

    const Vector diagonal = s.bounds_max - s.bounds_min;
    EXPECT_GT(s.bounds_size, 1.0f);
    EXPECT_NEAR(s.bounds_size, length(diagonal), 1e-4f);
    EXPECT_NEAR(s.bounds_center.x, (s.bounds_min.x + s.bounds_max.x) / 2, 1e-4f);
    EXPECT_NEAR(s.bounds_center.z, (s.bounds_min.z + s.bounds_max.z) / 2, 1e-4f);

    // The model's three cameras, then the three framing ones looking at the box's centre.
    ASSERT_EQ(s.scene.cameras.size(), 6u);
    const auto eyes = speakerwobble_camera_eyes(s.bounds_center, s.bounds_size);
    for (size_t k = 0; k < 3; ++k) {
        Camera expected;
        const Vector& c = s.bounds_center;
        expected.look_at(eyes[k].x, eyes[k].y, eyes[k].z, c.x, c.y, c.z, 0, 0, 1);
        EXPECT_LT(largest_difference(s.scene.cameras[3 + k]->get_matrix(), expected.get_matrix()), 1e-5f)
            << k;
        // Their range reaches 1.1 times across the model.
        EXPECT_FLOAT_EQ(s.scene.cameras[3 + k]->znear, 1.1f * s.bounds_size * 0.001f) << k;
        EXPECT_FLOAT_EQ(s.scene.cameras[3 + k]->zfar, 1.1f * s.bounds_size * 10.0f) << k;
    }

    // Only the model's second light is left, casting shadows.
    ASSERT_EQ(s.scene.lights.size(), 1u);
    EXPECT_EQ(s.scene.lights[0]->get_name(), "shadow_light");
    EXPECT_NE(s.scene.lights[0]->shadow_cube, 0u);

    int hidden = 0;
    for (const auto& node : s.scene.nodes) {
        const bool wanted_hidden = node->name == "big_screen_poles" || node->name == "canvas";
        EXPECT_EQ(node->visible, !wanted_hidden) << node->name;
        hidden += wanted_hidden ? 1 : 0;
    }
    EXPECT_EQ(hidden, 2);

    // The lit and shadowed programs in the first seven slots; mirror, glow and blur left empty.
    for (int type = 0; type < OBJ_SHADER_COUNT; ++type) {
        ShaderProgram* expected =
            type < 7 ? s.shader_library->get(OBJ_SHADER_PROGRAMS[size_t(type)]) : nullptr;
        EXPECT_EQ(s.scene.shaders[size_t(type)], expected) << type;
    }
}

// Every reshape reaches the model's scene: its viewport follows the window at the show's aspect.
TEST_F(SpeakerWobbleTest, AReshapeReachesTheModelsViewport) {
    for (const auto& [width, height] : {std::pair{300, 100}, std::pair{WIDTH, HEIGHT}}) {
        demo->reshape(width, height);
        draw_at(*demo, 182.0f);
        EXPECT_EQ(shot().scene.viewport_width, width);
        EXPECT_EQ(shot().scene.viewport_height, height);
        EXPECT_FLOAT_EQ(shot().scene.aspect, 16.0f / 9);
    }
}

// Before 181.5 each frame moves the first framing camera away from the pose it had at the first
// frame, by the jolt's size for that beat and in a new direction each time.
TEST_F(SpeakerWobbleTest, TheCameraJoltsAroundItsFirstPoseThreeTimesABeat) {
    draw_at(*demo, 180.1f);
    EXPECT_EQ(shot().camera_index, 3u);
    ASSERT_TRUE(shot().base_camera_captured);
    Camera first_framing;
    const Vector& c = shot().bounds_center;
    const Vector eye = speakerwobble_camera_eyes(c, shot().bounds_size)[0];
    first_framing.look_at(eye.x, eye.y, eye.z, c.x, c.y, c.z, 0, 0, 1);
    EXPECT_LT(largest_difference(shot().base_camera_transform, first_framing.get_matrix()), 1e-5f);

    std::vector<std::array<float, 3>> directions;
    for (float beat : {180.1f, 180.3f, 180.9f, 181.4f}) {
        draw_at(*demo, beat);
        const float expected = *speakerwobble_jolt_amplitude(beat);
        const float moved = translation_distance(camera_matrix(), shot().base_camera_transform);
        EXPECT_NEAR(moved, expected, 1e-4f) << beat;
        const Matrix& base = shot().base_camera_transform;
        const Matrix now = camera_matrix();
        directions.push_back({(now.m[12] - base.m[12]) / moved, (now.m[13] - base.m[13]) / moved,
                              (now.m[14] - base.m[14]) / moved});
    }
    // A new direction in every frame.
    for (size_t a = 0; a < directions.size(); ++a)
        for (size_t b = a + 1; b < directions.size(); ++b) {
            float apart = 0;
            for (int k = 0; k < 3; ++k)
                apart = std::max(apart, std::fabs(directions[a][k] - directions[b][k]));
            EXPECT_GT(apart, 1e-3f) << "frames " << a << " and " << b << " jolted the same way";
        }
    // Every jolt starts from the first frame's pose, not from the previous jolt.
    EXPECT_LT(largest_difference(shot().base_camera_transform, first_framing.get_matrix()), 1e-5f);

    // The view's rotation stays that of the base pose: the jolt only translates.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        EXPECT_NEAR(camera_matrix().m[i], shot().base_camera_transform.m[i], 1e-6f) << i;
}

TEST_F(SpeakerWobbleTest, AfterBeat181AndAHalfTheCameraHoldsWhereTheLastJoltLeftIt) {
    draw_at(*demo, 181.4f);
    const Matrix last_jolt = camera_matrix();
    ASSERT_GT(translation_distance(last_jolt, shot().base_camera_transform), 0.0f);
    for (float beat : {181.6f, 182.5f, 183.9f}) {
        draw_at(*demo, beat, 2);
        EXPECT_EQ(largest_difference(camera_matrix(), last_jolt), 0.0f) << beat;
    }
}

// The animation runs on the track's position in seconds, wrapped by its length, not on the
// scene's own beats: posing the scene again at the music's seconds changes nothing.
TEST_F(SpeakerWobbleTest, TheAnimationFollowsTheMusicsSeconds) {
    draw_at(*demo, 182.0f);
    std::vector<Matrix> drawn;
    for (const auto& node : shot().scene.nodes) drawn.push_back(node->matrix);
    shot().scene.update(demo->music->get_seconds(), false);
    float largest = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        largest = std::max(largest, largest_difference(drawn[i], shot().scene.nodes[i]->matrix));
    EXPECT_LT(largest, 1e-6f);

    // The rig is animated at all: a second later some node is posed differently.
    shot().scene.update(demo->music->get_seconds() + 0.4f, false);
    largest = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        largest = std::max(largest, largest_difference(drawn[i], shot().scene.nodes[i]->matrix));
    EXPECT_GT(largest, 1e-3f);
}

// The picture: the rig lit by its shadow light, framed in the middle of the frame (the framing
// camera stands well back, at 1.1 times the box's diagonal), in many shades.
TEST_F(SpeakerWobbleTest, TheShotShowsTheLitRigInTheMiddle) {
    draw_at(*demo, 181.0f);
    save_screenshot_artifact("rasta_scenes/speakerwobble_at_beat_181.png", WIDTH, HEIGHT);
    const BackBufferFrame frame(WIDTH, HEIGHT);
    std::set<int> shades;
    long lit_count = 0, x_sum = 0, y_sum = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb p = frame.at(x, y);
            shades.insert((p.r / 8) * 1024 + (p.g / 8) * 32 + p.b / 8);
            if (!lit(p)) continue;
            ++lit_count;
            x_sum += x;
            y_sum += y;
        }
    EXPECT_GT(shades.size(), 150u);
    ASSERT_GT(lit_count, WIDTH * HEIGHT / 10);
    EXPECT_NEAR(double(x_sum) / lit_count, WIDTH / 2.0, WIDTH * 0.1);
    EXPECT_NEAR(double(y_sum) / lit_count, HEIGHT / 2.0, HEIGHT * 0.15);
    // Nothing of the rig reaches the frame's edges.
    EXPECT_EQ(count_pixels(frame, 0, WIDTH / 10, 0, HEIGHT, lit), 0);
    EXPECT_EQ(count_pixels(frame, WIDTH * 9 / 10, WIDTH, 0, HEIGHT, lit), 0);
}

}  // namespace
