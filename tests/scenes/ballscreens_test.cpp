// The ball screens in a real window with the show's own music and programs: what init builds, the
// drops and throws by period, the balls under the picture, the gap, the screens refreshed one per
// beat over the noise, and the screen targets following the window's size.

#include <cmath>
#include <utility>

#include "matrix_near.h"
#include "rasta_scenes_fixture.h"
#include "scenes/scene_ballscreens/scene_ballscreens.h"
#include "screenshot_artifact.h"
#include "util/math/view_matrices.h"

namespace {

class BallScreensTest : public HeldDemoFixture {
protected:
    void SetUp() override {
        HeldDemoFixture::SetUp();
        BallScreens::last_drop_period = -1;
        BallScreens::last_throw_period = 0;
    }
    static BallScreens& scene_of(Demo& demo) { return *static_cast<BallScreens*>(demo.scenes[0]); }

    // Where a world point lands in the window through a camera of the scene, as it drew the frame.
    static std::pair<int, int> window_point(Camera& camera, const Vector& world) {
        const CameraProjection p = camera.projection(WIDTH, HEIGHT, 16.0f / 9, 1.0f);
        const Vector clip = (perspective_matrix(p.yfov, p.aspect, p.znear, p.zfar) * camera.get_matrix())
                                .transform_point(world);
        return {p.viewport_x + int((clip.x / clip.w + 1) / 2 * float(p.viewport_width)),
                p.viewport_y + int((clip.y / clip.w + 1) / 2 * float(p.viewport_height))};
    }
};

TEST_F(BallScreensTest, InitBuildsTheBallsTheFloorAndTwelveScreensShowingNoise) {
    auto demo = started({{make_scene<BallScreens>, 148, 212}});
    const BallScreens& s = scene_of(*demo);
    EXPECT_TRUE(s.blend);
    ASSERT_EQ(s.ball_nodes.size(), 64u);
    EXPECT_EQ(s.balls.nodes.size(), 1u + 64u + 1u);  // the master node, the balls, the floor
    ASSERT_EQ(s.ball_materials.size(), 5u);
    const int presets[] = {0, 3, 1, 4, 2};
    for (size_t k = 0; k < 5; ++k) {
        Material preset;
        preset.set_default(presets[k]);
        EXPECT_EQ(s.ball_materials[k]->diffuse.g, preset.diffuse.g) << k;
        EXPECT_EQ(s.ball_materials[k]->diffuse.r, preset.diffuse.r) << k;
    }
    for (size_t i : {size_t(0), size_t(5), size_t(63)}) {
        const GeomObject& ball = *s.balls.geom_objects[size_t(s.ball_nodes[i]->objects[0])];
        EXPECT_EQ(s.balls.materials[size_t(ball.material_index)].get(), s.ball_materials[i % 4]) << i;
    }
    // The floor: transparent.
    const GeomObject& floor = *s.balls.geom_objects.back();
    EXPECT_LT(s.balls.materials[size_t(floor.material_index)]->diffuse.a, 0.99f);
    ASSERT_EQ(s.screen_targets.size(), 12u);
    ASSERT_EQ(s.screen_nodes.size(), 12u);
    for (size_t c = 0; c < 12; ++c) {
        EXPECT_EQ(s.screen_materials[c]->diffuse_texture, s.noise_texture) << c;
        EXPECT_TRUE(s.screens.geom_objects[size_t(s.screen_nodes[c]->objects[0])]->textured) << c;
    }
    EXPECT_FALSE(s.screens.shadow_cull_front);
    // One depth buffer serves the twelve targets.
    EXPECT_EQ(s.screen_depth.count(), 1u);
    for (size_t c = 1; c < 12; ++c)
        EXPECT_EQ(s.screen_targets[c]->depth_buffer, s.screen_targets[0]->depth_buffer);
    // The targets follow the window.
    EXPECT_EQ(s.screen_targets[3]->get_texture(0)->get_width(), unsigned(WIDTH));
    BallScreens& resized = scene_of(*demo);
    resized.reshape(200, 100);
    EXPECT_EQ(s.screen_targets[3]->get_texture(0)->get_width(), 200u);
    EXPECT_EQ(s.screen_targets[11]->get_texture(0)->get_height(), 100u);
}

// The first frame drops the balls, the second period again, none after local beat 32; the
// picture fills the upper right.
TEST_F(BallScreensTest, TheBallsAreDroppedAtLocalBeats0And16UnderThePicture) {
    auto demo = started({{make_scene<BallScreens>, 148, 212}});
    BallScreens& s = scene_of(*demo);
    draw_at(*demo, 148.05f);
    EXPECT_EQ(BallScreens::last_drop_period, 0);
    EXPECT_NEAR(s.state.positions[0].y, 12.31f, 1e-3f);
    EXPECT_NEAR(s.state.velocities[0].y, -19.62f, 0.02f);
    const BackBufferFrame first(WIDTH, HEIGHT);
    save_screenshot_artifact("ball_screens/balls_dropped.png", WIDTH, HEIGHT);
    const int picture = count_pixels(first, WIDTH / 2 + 2, WIDTH, int(HEIGHT * 0.32f), HEIGHT, lit);
    EXPECT_GT(picture, WIDTH / 2 * HEIGHT * 6 / 10 / 2);
    // The heap stands to the right of the middle, the picture over it; its mirror image shows
    // in the floor below the picture.
    // Red, yellow and green all have more red or green than blue; the floor's blue has not.
    const auto coloured = [](const Rgb& p) { return std::max(p.r, p.g) > p.b + 15; };
    EXPECT_GT(count_pixels(first, WIDTH / 2, WIDTH, 0, int(HEIGHT * 0.28f), coloured), 10);
    EXPECT_EQ(count_pixels(first, 0, WIDTH / 3, 0, HEIGHT, coloured), 0);

    for (Vector& p : s.state.positions) p.y = 500;  // marks: a drop puts them back
    draw_at(*demo, 160.0f);
    EXPECT_EQ(s.state.positions[0].y, 500.0f);
    draw_at(*demo, 164.2f);
    EXPECT_EQ(BallScreens::last_drop_period, 1);
    EXPECT_NEAR(s.state.positions[0].y, 12.31f, 1e-3f);
    for (Vector& p : s.state.positions) p.y = 500;
    draw_at(*demo, 179.9f);
    EXPECT_EQ(s.state.positions[0].y, 500.0f);
}

// Full screen the camera looks from (74, 24.5, -5) at (-57, 0, 40.5), and is left so after the
// frame; the heap is drawn twice, first mirrored below the floor (seen through it), then itself.
// Into a screen's picture the camera circles the heap.
TEST_F(BallScreensTest, TheHeapAndItsMirrorImageThroughTheScenesCameras) {
    auto demo = started({{make_scene<BallScreens>, 148, 212}});
    BallScreens& s = scene_of(*demo);
    Camera& camera = *s.balls.cameras[0];
    draw_at(*demo, 150.0f);  // the drop is done: the balls stay where they are put
    const auto one_ball_at = [&](const Vector& position) {
        for (Vector& p : s.state.positions) p = {3000, 5, 3000, 1};  // beyond the far plane
        s.state.positions[0] = position;                             // red
        draw_at(*demo, 150.0f);
        return BackBufferFrame(WIDTH, HEIGHT);
    };
    const Vector ball{15, 8, 25, 1}, mirrored{15, -8, 25, 1};
    const BackBufferFrame with_ball = one_ball_at(ball);
    save_screenshot_artifact("ball_screens/one_ball_and_its_mirror_image.png", WIDTH, HEIGHT);
    const BackBufferFrame without = one_ball_at({3000, 5, 3000, 1});
    Camera expected;
    expected.look_at(74.0f, 24.5f, -5.0f, -57.0f, 0.0f, 40.5f, 0, 1, 0);
    EXPECT_TRUE(matrix_near(camera.get_matrix(), expected.get_matrix(), 1e-5f));

    const auto [x, y] = window_point(camera, ball);
    const auto [mx, my] = window_point(camera, mirrored);
    ASSERT_TRUE(x > 2 && x < WIDTH / 2 && y > 2 && y < HEIGHT - 2) << x << "," << y;
    ASSERT_TRUE(mx > 2 && mx < WIDTH / 2 && my > 2 && my < y) << mx << "," << my;
    // Around a point: how far red rises above blue at most (the ball is a few pixels wide).
    const auto redness = [](const BackBufferFrame& frame, int cx, int cy) {
        int most = -255;
        for (int px = cx - 3; px <= cx + 3; ++px)
            for (int py = cy - 3; py <= cy + 3; ++py)
                most = std::max(most, frame.at(px, py).r - frame.at(px, py).b);
        return most;
    };
    EXPECT_GT(redness(with_ball, x, y), 100);
    // The mirror image shows through the bluish floor as a faint red; without the ball the floor
    // is blue there.
    EXPECT_GT(redness(with_ball, mx, my), 15);
    EXPECT_LT(redness(without, mx, my), 0);

    // Into a screen's picture the eye circles 25 from the heap's axis, between 12.5 and 37.5 high,
    // looking at the middle of the floor.
    draw_at(*demo, 190.2f);
    const Vector eye = camera.get_position();
    EXPECT_NEAR(std::hypot(eye.x, eye.z), 25.0f, 1e-3f);
    EXPECT_GE(eye.y, 12.5f);
    EXPECT_LE(eye.y, 37.5f);
    const Vector middle = camera.get_matrix().transform_point({0, 0, 0, 1});
    EXPECT_NEAR(middle.x, 0.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 0.0f, 1e-3f);
    EXPECT_LT(middle.z, 0.0f);
    // Once round every 8 pi beats: 12 pi beats in it stands at -z, half a turn later at +z.
    const float pi = 3.14159265f;
    for (const auto& [local_beat, place] :
         {std::pair{12 * pi, Vector{0, 25, -25, 1}}, {16 * pi, {0, 25, 25, 1}}}) {
        draw_at(*demo, 148.0f + local_beat);
        EXPECT_TRUE(vector_near(camera.get_position(), place, 1e-2f)) << "local beat " << local_beat;
    }
}

// What the scenes before it draw is wiped while the balls fall, and seen from the gap on; a frame
// a quarter of a beat before the gap is not counted as wiped, as render may find it in the gap.
TEST_F(BallScreensTest, TheWindowIsClearedWhileTheBallsFall) {
    auto demo = started({{make_scene<BallScreens>, 148, 212}});
    const struct {
        float beat;
        bool clears;
    } cases[] = {{147.9f, false}, {148.0f, true},  {170.0f, true},
                 {179.7f, true},  {179.8f, false}, {190.0f, false}};
    for (const auto& c : cases) EXPECT_EQ(scene_of(*demo).clears_window(c.beat), c.clears) << c.beat;
}

// Fills the window with one colour, under the scenes after it.
class PaintScene : public Scene {
public:
    void init() override {}
    void render() override {
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static bool painted(const Rgb& p) { return p.r == 51 && p.g == 102 && p.b == 153; }
};

// Between local beats 32 and 36 the scene draws nothing, not even its clear: what the scenes
// before it drew stays.
TEST_F(BallScreensTest, TheGapDrawsNothing) {
    auto demo = started({{make_scene<PaintScene>, 0, 256}, {make_scene<BallScreens>, 148, 212}});
    draw_at(*demo, 182.0f);
    EXPECT_EQ(count_pixels(BackBufferFrame(WIDTH, HEIGHT), 0, WIDTH, 0, HEIGHT, PaintScene::painted),
              WIDTH * HEIGHT);
    draw_at(*demo, 170.0f);  // while the balls fall, the window is cleared and the heap drawn
    EXPECT_EQ(count_pixels(BackBufferFrame(WIDTH, HEIGHT), 0, WIDTH, 0, HEIGHT, PaintScene::painted), 0);
}

// From local beat 36 the balls are thrown every 8 beats except at 44 and 52, one screen a beat
// gets the balls' picture and the rest keep the noise.
TEST_F(BallScreensTest, ThrowsAndOneScreenRefreshedPerBeat) {
    auto demo = started({{make_scene<BallScreens>, 148, 212}});
    BallScreens& s = scene_of(*demo);
    draw_at(*demo, 184.5f);
    EXPECT_EQ(BallScreens::last_throw_period, 4);
    EXPECT_NEAR(s.state.positions[0].y, 2.5f, 1e-3f);
    EXPECT_NEAR(s.state.velocities[0].y, 19.62f, 0.02f);
    EXPECT_EQ(s.screen_materials[0]->diffuse_texture, s.screen_targets[0]->get_texture(0));
    for (size_t c = 1; c < 12; ++c) EXPECT_EQ(s.screen_materials[c]->diffuse_texture, s.noise_texture) << c;
    draw_at(*demo, 185.2f);
    EXPECT_EQ(s.screen_materials[5]->diffuse_texture, s.screen_targets[5]->get_texture(0));
    EXPECT_EQ(s.screen_materials[10]->diffuse_texture, s.noise_texture);
    const BackBufferFrame wall(WIDTH, HEIGHT);
    save_screenshot_artifact("ball_screens/wall_at_local_beat_37.png", WIDTH, HEIGHT);
    EXPECT_GT(count_pixels(wall, 0, WIDTH, 0, HEIGHT, lit), WIDTH * HEIGHT / 3);

    for (float beat : {188.2f, 192.2f, 196.2f, 200.2f, 204.2f}) {
        for (Vector& p : s.state.positions) p.y = 500;
        draw_at(*demo, beat);
        const bool thrown = s.state.positions[0].y < 100;
        const bool expected = beat < 190 || (beat > 195 && beat < 197) || beat > 203;
        EXPECT_EQ(thrown, expected) << "beat " << beat;
    }
}

}  // namespace
