// The hopping floor in a real window with the show's own music, score and programs: its place on
// the timeline, the grid it builds, the bounce's checks and impulse, the hop on a drum note, the
// cubes in their colours, the fade over the last two beats, and the eye and light on its clock.

#include <cmath>

#include "effects/effect.h"
#include "rasta_scenes_fixture.h"
#include "scenes/scene_zozuderede/hops.h"
#include "scenes/scene_zozuderede/scene_zozuderede.h"
#include "screenshot_artifact.h"
#include "util/music/midi.h"

namespace {

// Paints the whole viewport white: something for the fade to darken.
class WhiteBackdrop : public Scene {
public:
    void init() override {}
    void render() override { Effects::draw_overlay({1, 1, 1, 1}); }
};

class ZozudEredeTest : public HeldDemoFixture {
protected:
    // The mean of all channels over the window's top `rows` rows.
    static double top_brightness(const BackBufferFrame& frame, int rows) {
        double sum = 0;
        for (int x = 0; x < WIDTH; ++x)
            for (int y = HEIGHT - rows; y < HEIGHT; ++y)
                sum += frame.at(x, y).r + frame.at(x, y).g + frame.at(x, y).b;
        return sum / (3.0 * WIDTH * rows);
    }
};

TEST_F(ZozudEredeTest, InitLaysACentredGridOfTexturedCubesGreenYellowRedByRows) {
    auto demo = started({{make_scene<ZozudErede>, 64, 116}});
    const auto& floor = *static_cast<ZozudErede*>(demo->scenes[0]);
    ASSERT_EQ(floor.nodes.size(), 144u);
    ASSERT_EQ(floor.positions.size(), 144u);
    ASSERT_EQ(floor.velocities.size(), 144u);
    ASSERT_EQ(floor.materials.size(), 5u);
    EXPECT_EQ(floor.scene.meshes.size(), 1u);  // one cube mesh for all
    const int presets[] = {1, 3, 0, 4, 2};
    for (size_t k = 0; k < 5; ++k) {
        Material preset;
        preset.set_default(presets[k]);
        EXPECT_EQ(floor.materials[k]->diffuse.r, preset.diffuse.r) << k;
        EXPECT_EQ(floor.materials[k]->diffuse.g, preset.diffuse.g) << k;
        EXPECT_EQ(floor.materials[k]->diffuse.b, preset.diffuse.b) << k;
        EXPECT_EQ(floor.materials[k]->diffuse_texture, &floor.texture) << k;
    }
    EXPECT_GT(floor.texture.get_width(), 0u);
    for (size_t i : {size_t(0), size_t(15), size_t(16), size_t(60), size_t(143)}) {
        const float c = float(i % 16), r = float(i / 16);
        EXPECT_FLOAT_EQ(floor.positions[i].x, c * 2.5f - 18.75f) << i;
        EXPECT_FLOAT_EQ(floor.positions[i].z, r * 2.5f - 10.0f) << i;
        EXPECT_FLOAT_EQ(floor.positions[i].y, 0.0f) << i;
        EXPECT_FLOAT_EQ(floor.velocities[i].y, 12.5f) << i;
        const Vector at = floor.nodes[i]->matrix.transform_point(Vector{0, 0, 0, 1});
        EXPECT_FLOAT_EQ(at.x, floor.positions[i].x) << i;
        EXPECT_FLOAT_EQ(at.z, floor.positions[i].z) << i;
        const GeomObject& object = *floor.scene.geom_objects[size_t(floor.nodes[i]->objects[0])];
        EXPECT_TRUE(object.textured) << i;
        EXPECT_EQ(floor.scene.materials[size_t(object.material_index)].get(), floor.materials[(i / 48) % 3])
            << i;
    }
}

TEST_F(ZozudEredeTest, BounceReplacesEveryVerticalSpeedByTheImpulseRoundItsCell) {
    ZozudErede floor;
    floor.velocities.assign(144, Vector{1, -7, 2, 1});
    floor.bounce(4, 4);
    EXPECT_FLOAT_EQ(floor.velocities[4 * 16 + 4].y, 25.0f);
    EXPECT_NEAR(floor.velocities[0].y, 11.3636f, 1e-3f);
    EXPECT_FLOAT_EQ(floor.velocities[4 * 16 + 5].y, 25.0f / 1.15f);  // the column beside it
    EXPECT_FLOAT_EQ(floor.velocities[5 * 16 + 4].y, 25.0f / 1.15f);  // the row above it
    EXPECT_FLOAT_EQ(floor.velocities[0].x, 1.0f);                    // only the vertical speed
    // A second bounce replaces the first.
    floor.bounce(12, 4);
    EXPECT_FLOAT_EQ(floor.velocities[4 * 16 + 12].y, 25.0f);
    EXPECT_FLOAT_EQ(floor.velocities[4 * 16 + 4].y, 25.0f / 2.2f);
}

TEST_F(ZozudEredeTest, BounceOutsideTheGridIsAFatalAssertion) {
    // A fresh process for each child: a fork of this one, which earlier tests left with the GL
    // driver's threads running, can inherit a lock one of them held and wait on it forever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ZozudErede floor;
    floor.velocities.assign(144, Vector{});
    EXPECT_EXIT(
        floor.bounce(16, 0), testing::ExitedWithCode(1),
        "src.scenes.scene_zozuderede.scene_zozuderede.cpp[^\n]*\n*.*Failed assert bounce_x < columns");
    EXPECT_EXIT(floor.bounce(0, 9), testing::ExitedWithCode(1), "Failed assert bounce_y < rows");
    floor.bounce(15, 8);  // the far corner is inside
    EXPECT_FLOAT_EQ(floor.velocities[143].y, 25.0f);
}

// The first drum note kicks the cubes round column 4, row 4: seen 0.3 beat ahead, it sets their
// speeds in the frame that reaches it, and half a beat later the cubes there stand highest.
TEST_F(ZozudEredeTest, TheFirstDrumNoteMakesTheLeftQuarterHop) {
    auto demo = started({{make_scene<ZozudErede>, 64, 116}});
    auto& floor = *static_cast<ZozudErede*>(demo->scenes[0]);
    MidiTrack* drums = demo->music->midi->find_track("Skullsnaps");
    ASSERT_NE(drums, nullptr);
    ASSERT_GE(drums->notes.size(), 4u);
    // A press of the first note with no press of the second or fourth near it.
    float hit = -1;
    for (float event : drums->notes[0].events) {
        if (event < 70.0f) continue;
        bool alone = true;
        for (size_t other : {size_t(1), size_t(3)})
            for (float e : drums->notes[other].events)
                alone = alone && !(e > event - 1.0f && e < event + 1.0f);
        if (alone) {
            hit = event;
            break;
        }
    }
    ASSERT_GT(hit, 0.0f);
    draw_at(*demo, hit - 1.5f);  // the notes before it reported, none of these
    for (Vector& v : floor.velocities) v.y = 0;
    for (Vector& p : floor.positions) p.y = 1.5f;

    draw_at(*demo, hit - 0.25f);  // now = hit + 0.05: reported, with no step taken
    EXPECT_FLOAT_EQ(floor.velocities[4 * 16 + 4].y, 25.0f);
    EXPECT_NEAR(floor.velocities[0].y, 11.3636f, 1e-3f);
    EXPECT_NEAR(floor.velocities[4 * 16 + 12].y, 25.0f / 2.2f, 1e-3f);

    for (int k = 0; k < 5; ++k) draw_at(*demo, hit - 0.15f + 0.1f * float(k), 1, 0.1f);
    EXPECT_GT(floor.positions[4 * 16 + 4].y, floor.positions[0].y + 1.0f);
    EXPECT_GT(floor.positions[4 * 16 + 4].y, floor.positions[4 * 16 + 12].y + 1.0f);
    const Vector node = floor.nodes[4 * 16 + 4]->matrix.transform_point(Vector{0, 0, 0, 1});
    EXPECT_FLOAT_EQ(node.y, floor.positions[4 * 16 + 4].y);
    save_screenshot_artifact("rasta_scenes/floor_half_a_beat_after_a_hit.png", WIDTH, HEIGHT);
}

TEST_F(ZozudEredeTest, MidSceneTheCubesShowInTheirColours) {
    auto demo = started({{make_scene<ZozudErede>, 64, 116}});
    draw_at(*demo, 90.0f);
    const BackBufferFrame frame(WIDTH, HEIGHT);
    save_screenshot_artifact("rasta_scenes/floor_at_beat_90.png", WIDTH, HEIGHT);
    EXPECT_GT(count_pixels(frame, 0, WIDTH, 0, HEIGHT, greenish), 200);
    EXPECT_GT(count_pixels(frame, 0, WIDTH, 0, HEIGHT, yellowish), 200);
    EXPECT_GT(count_pixels(frame, 0, WIDTH, 0, HEIGHT, reddish), 200);
}

// Over the last two beats the picture behind the cubes goes to black, half of it gone halfway.
TEST_F(ZozudEredeTest, TheLastTwoBeatsFadeWhatIsBehindToBlack) {
    auto demo = started({{make_scene<WhiteBackdrop>, 64, 116}, {make_scene<ZozudErede>, 64, 116}});
    draw_at(*demo, 100.0f);
    const double before = top_brightness(BackBufferFrame(WIDTH, HEIGHT), 10);
    draw_at(*demo, 115.0f);
    const double halfway = top_brightness(BackBufferFrame(WIDTH, HEIGHT), 10);
    save_screenshot_artifact("rasta_scenes/floor_fading_at_beat_115.png", WIDTH, HEIGHT);
    draw_at(*demo, 115.95f);
    const double end = top_brightness(BackBufferFrame(WIDTH, HEIGHT), 10);
    EXPECT_GT(before, 200.0);
    EXPECT_NEAR(halfway, before / 2, before * 0.03);
    EXPECT_LT(end, before * 0.05);
}

// The eye sways round the floor on the scene's clock, keeping its z between 24 and 26, and looks at
// (shift, 0, 0), where the shift swings the view in over the first four beats; the light circles
// 20 from the middle at height 30.
TEST_F(ZozudEredeTest, TheEyeAndTheLightMoveOnTheScenesClock) {
    auto demo = started({{make_scene<ZozudErede>, 64, 116}});
    ZozudErede& floor = *static_cast<ZozudErede*>(demo->scenes[0]);
    const Camera& camera = *floor.scene.cameras[0];
    const Light& light = *floor.scene.lights[0];
    for (float beat : {65.0f, 90.0f, 114.0f}) {
        SCOPED_TRACE(testing::Message() << "beat " << beat);
        draw_at(*demo, beat);
        const Vector eye = camera.get_position();
        EXPECT_GE(eye.z, 24.0f - 1e-3f);
        EXPECT_LE(eye.z, 26.0f + 1e-3f);
        // The target lies straight ahead of the eye.
        const float shift = floor_entry_shift(demo->music->get_beat(), 64, 116);
        const Vector ahead = camera.get_matrix().transform_point({shift, 0, 0, 1});
        EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
        EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
        EXPECT_LT(ahead.z, 0.0f);
        const Vector lamp = light.get_position();
        EXPECT_NEAR(lamp.y, 30.0f, 1e-6f);
        EXPECT_NEAR(std::hypot(lamp.x, lamp.z), 20.0f, 1e-3f);
    }
    EXPECT_LT(floor_entry_shift(65.0f, 64, 116), -100.0f);  // the first beat looks well aside

    // Two poses half a sway apart, 4 pi and 8 pi beats in: the eye from the side at (25, 25, 25)
    // to straight behind the middle at (0, 25, 24); the light two thirds of a turn further round,
    // as it goes round once every 6 pi beats.
    const float pi = 3.14159265f;
    const struct {
        float local_beat;
        Vector eye, lamp;
    } poses[] = {
        {4 * pi, {25, 25, 25, 1}, {-10 * std::sqrt(3.0f), 30, -10, 1}},
        {8 * pi, {0, 25, 24, 1}, {10 * std::sqrt(3.0f), 30, -10, 1}},
    };
    for (const auto& pose : poses) {
        SCOPED_TRACE(testing::Message() << "local beat " << pose.local_beat);
        draw_at(*demo, 64.0f + pose.local_beat);
        const Vector eye = camera.get_position(), lamp = light.get_position();
        EXPECT_NEAR(eye.x, pose.eye.x, 1e-2f);
        EXPECT_NEAR(eye.y, pose.eye.y, 1e-2f);
        EXPECT_NEAR(eye.z, pose.eye.z, 1e-2f);
        EXPECT_NEAR(lamp.x, pose.lamp.x, 1e-2f);
        EXPECT_NEAR(lamp.y, pose.lamp.y, 1e-2f);
        EXPECT_NEAR(lamp.z, pose.lamp.z, 1e-2f);
    }
}

}  // namespace
