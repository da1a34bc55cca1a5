// The rasta bars in a real window with the show's own music, font and programs (their row of the
// timeline is checked with the others in timeline_test): the bars and what they are made of, the
// bars circling in their colours with the caption over them, and the camera below and above them
// at the scene's ends.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "bar_place.h"
#include "rasta_scenes_fixture.h"
#include "scenes/scene_rastabars/bars_motion.h"
#include "scenes/scene_rastabars/scene_rastabars.h"
#include "screenshot_artifact.h"

namespace {

using RastaBarsTest = HeldDemoFixture;

TEST_F(RastaBarsTest, InitMakesFifteenBarsRepeatingRedYellowGreenWithACameraAndALight) {
    auto demo = started({{make_scene<RastaBars>, 48, 68}});
    const auto& bars = *static_cast<RastaBars*>(demo->scenes[0]);
    ASSERT_EQ(bars.materials.size(), 3u);
    ASSERT_EQ(bars.objects.size(), 3u);
    ASSERT_EQ(bars.nodes.size(), 15u);
    EXPECT_EQ(bars.scene.meshes.size(), 3u);  // a mesh per colour
    EXPECT_EQ(bars.scene.cameras.size(), 1u);
    EXPECT_EQ(bars.scene.lights.size(), 1u);
    EXPECT_EQ(bars.scene.cur_cam, 0);
    // Red, yellow, green presets.
    Material red, yellow, green;
    red.set_default(0);
    yellow.set_default(3);
    green.set_default(1);
    const Material* expected[] = {&red, &yellow, &green};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(bars.materials[k]->diffuse.r, expected[k]->diffuse.r) << k;
        EXPECT_EQ(bars.materials[k]->diffuse.g, expected[k]->diffuse.g) << k;
        EXPECT_EQ(bars.materials[k]->diffuse.b, expected[k]->diffuse.b) << k;
        EXPECT_EQ(bars.scene.materials[size_t(bars.objects[k]->material_index)].get(), bars.materials[k]);
    }
    for (size_t i = 0; i < 15; ++i) {
        ASSERT_EQ(bars.nodes[i]->objects.size(), 1u) << i;
        EXPECT_EQ(bars.scene.geom_objects[size_t(bars.nodes[i]->objects[0])].get(), bars.objects[i % 3]) << i;
    }
    EXPECT_TRUE(bars.blend == false && bars.lighting == false);  // the base's defaults
}

// Mid-scene: all three colours on screen, the caption light in the upper left, the nodes where
// the ellipse puts them.
TEST_F(RastaBarsTest, MidSceneTheBarsCircleInTheirColoursUnderTheCaption) {
    auto demo = started({{make_scene<RastaBars>, 48, 68}});
    draw_at(*demo, 58.0f);
    const BackBufferFrame frame(WIDTH, HEIGHT);
    save_screenshot_artifact("rasta_scenes/bars_at_beat_58.png", WIDTH, HEIGHT);
    EXPECT_GT(count_pixels(frame, 0, WIDTH, 0, HEIGHT, reddish), 300);
    EXPECT_GT(count_pixels(frame, 0, WIDTH, 0, HEIGHT, yellowish), 300);
    EXPECT_GT(count_pixels(frame, 0, WIDTH, 0, HEIGHT, greenish), 300);
    // The bars span the width: coloured pixels at both edges.
    EXPECT_GT(count_pixels(frame, 0, 10, 0, HEIGHT, lit), 50);
    EXPECT_GT(count_pixels(frame, WIDTH - 10, WIDTH, 0, HEIGHT, lit), 50);

    const auto white = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const int caption = count_pixels(frame, WIDTH / 10, WIDTH, HEIGHT * 2 / 3, HEIGHT, white);
    EXPECT_GT(caption, 200);
    EXPECT_LT(count_pixels(frame, 0, WIDTH, 0, HEIGHT / 2, white), caption / 10);

    // Every bar on its ellipse, 0.1 radian ahead of the one before.
    const auto& bars = *static_cast<RastaBars*>(demo->scenes[0]);
    float previous = 0.0f;
    for (size_t i = 0; i < bars.nodes.size(); ++i) {
        const BarPlace place = bar_place(bars.nodes[i]->matrix);
        EXPECT_NEAR(place.ellipse, 1.0f, 1e-3f) << i;
        if (i > 0) {
            EXPECT_NEAR(angle_between(place.phase, previous), 0.1f, 1e-3f) << i;
        }
        previous = place.phase;
    }
    // The phase runs at half a radian a beat: 5 pi beats in, the first bar is at the top.
    draw_at(*demo, 48.0f + 5 * 3.14159265f);
    const Vector top = bars.nodes[0]->matrix.transform_point(Vector{0, 0, 0, 1});
    EXPECT_NEAR(top.y, 25.0f, 1e-2f);
    EXPECT_NEAR(top.z, 0.0f, 1e-2f);
}

// At the first beat the camera stands 100 below and at the last 100 above: nothing of the bars in
// view and the caption's alpha far below 0.
TEST_F(RastaBarsTest, TheCameraComesUpFromBelowAndLeavesAbove) {
    auto demo = started({{make_scene<RastaBars>, 48, 68}});
    for (float beat : {48.0f, 67.95f}) {
        draw_at(*demo, beat);
        EXPECT_EQ(count_pixels(BackBufferFrame(WIDTH, HEIGHT), 0, WIDTH, 0, HEIGHT, lit), 0)
            << "beat " << beat;
    }
    // The eye and its target at the height the climb has reached: 25 below two beats in, level
    // in the middle, 25 above two beats before the end.
    const auto& bars = *static_cast<RastaBars*>(demo->scenes[0]);
    for (const auto& [beat, height] : {std::pair{50.0f, -25.0f}, {58.0f, 0.0f}, {66.0f, 25.0f}}) {
        draw_at(*demo, beat);
        const Camera& camera = *bars.scene.cameras[0];
        EXPECT_NEAR(camera.get_position().y, height, 1e-3f) << "beat " << beat;
        EXPECT_NEAR(camera.get_position().z, -50.0f, 1e-3f) << "beat " << beat;
        // Looking straight along +z: a point ahead at the eye's height is in the middle of the view.
        const Vector ahead = camera.get_matrix().transform_point(Vector{0, height, 10, 1});
        EXPECT_NEAR(ahead.y, 0.0f, 1e-3f) << "beat " << beat;
    }
}

}  // namespace
