// The smoke scenes in a real window with the show's own music, picture, font and programs (their
// rows of the timeline are checked with the others in timeline_test): when the flame and the smoke
// column take their steps, the grey smoke, the picture sliding in, the flame and the column on
// the pipe's bowl, and the credits line by line.
#include <string>

#include "demo_fixture.h"
#include "read_back.h"
#include "scenes/scene_mocasrasta/credits.h"
#include "scenes/scene_mocasrasta/scene_mocasrasta.h"
#include "scenes/scene_smokin/scene_smokin.h"
#include "screenshot_artifact.h"
#include "util/fbo/fbo.h"

namespace {

template <typename SceneType>
Scene* make() {
    return new SceneType;
}

class SmokeScenesTest : public DemoFixture {
protected:
    // A started Demo of these rows, its music held still.
    static std::unique_ptr<Demo> started(const std::vector<TimelineEntry>& rows) {
        auto demo = std::make_unique<Demo>(WIDTH, HEIGHT, 16.0f / 9, false, rows);
        demo->reshape(WIDTH, HEIGHT);
        demo->start();
        return demo;
    }

    // Holds the music at `beat` and draws `frames` frames there.
    static void draw_at(Demo& demo, float beat, int frames = 1) {
        hold_at_beat(demo, beat);
        for (int i = 0; i < frames; ++i) demo.render_frame();
    }
};

// A pixel with every channel above `level`.
bool light(const Rgb& p, int level = 200) { return p.r > level && p.g > level && p.b > level; }

// Pixels of the frame in the window rectangle [x0, x1) x [y0, y1) (y up) that pass `test`.
template <typename Test>
int count_pixels(const BackBufferFrame& frame, int x0, int x1, int y0, int y1, Test test) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) n += test(frame.at(x, y)) ? 1 : 0;
    return n;
}

TEST_F(SmokeScenesTest, InitSetsTheModesTheCreditsAndNoTexturesYet) {
    auto demo = started({{make<Smokin>, 116, 148}, {make<MocasRasta>, 116, 148}});
    const auto& smokin = *static_cast<Smokin*>(demo->scenes[0]);
    const auto& scene = *static_cast<MocasRasta*>(demo->scenes[1]);
    EXPECT_EQ(smokin.fire.mode, Effects::FIRE_MODE_SMOKE);
    EXPECT_EQ(scene.smoke.mode, Effects::FIRE_MODE_SMOKE);
    EXPECT_EQ(scene.fire.mode, Effects::FIRE_MODE_FIRE);
    EXPECT_EQ(scene.smoke_texture, nullptr);
    EXPECT_EQ(scene.fire_texture, nullptr);
    ASSERT_EQ(scene.credits.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(scene.credits[k], CREDITS[k]);
    EXPECT_EQ(scene.picture.get_width(), 1024u);
    EXPECT_EQ(scene.joint_shader->program_type, 0);                  // GLSL
    EXPECT_TRUE(scene.blend == false && scene.texture_2d == false);  // the base's defaults
}

// Local beat 12 lies between the flame's start (8) and the smoke's (16).
TEST_F(SmokeScenesTest, TheFlameStepsOnEvenFramesAndKeepsItsStateOnOddOnes) {
    auto demo = started({{make<MocasRasta>, 116, 148}});
    auto& scene = *static_cast<MocasRasta*>(demo->scenes[0]);

    MocasRasta::frame_counter = 255;  // wraps to 0: even
    draw_at(*demo, 128.0f);
    ASSERT_NE(scene.fire_texture, nullptr);
    EXPECT_EQ(scene.fire_texture, scene.fire.targets[size_t(scene.fire.current)]->get_texture(0));
    EXPECT_EQ(MocasRasta::frame_counter, 0);
    const int written = scene.fire.current;
    Texture* const stepped = scene.fire_texture;

    draw_at(*demo, 128.0f);  // counter 1: odd, the flame holds
    EXPECT_EQ(scene.fire.current, written);
    EXPECT_EQ(scene.fire_texture, stepped);
    EXPECT_EQ(scene.smoke_texture, nullptr);  // not before local beat 16

    draw_at(*demo, 128.0f);  // counter 2: even, the other target
    EXPECT_NE(scene.fire.current, written);
    EXPECT_NE(scene.fire_texture, stepped);

    // Back before local beat 8 there is no flame, whatever the frame.
    draw_at(*demo, 123.5f, 2);
    EXPECT_EQ(scene.fire_texture, nullptr);
}

TEST_F(SmokeScenesTest, TheSmokeStepsOnOddFramesPastLocalBeat16) {
    auto demo = started({{make<MocasRasta>, 116, 148}});
    auto& scene = *static_cast<MocasRasta*>(demo->scenes[0]);
    MocasRasta::frame_counter = 1;  // to 2: even, the smoke waits
    draw_at(*demo, 133.0f);
    EXPECT_EQ(scene.smoke_texture, nullptr);
    draw_at(*demo, 133.0f);  // 3: odd
    ASSERT_NE(scene.smoke_texture, nullptr);
    EXPECT_EQ(scene.smoke_texture, scene.smoke.targets[size_t(scene.smoke.current)]->get_texture(0));
    EXPECT_NE(scene.fire_texture, nullptr);
}

// A replay only steps: the smoke's spark share is part of its step, so a step alone takes the
// scene's own share, whatever the effect held before.
TEST_F(SmokeScenesTest, AStepAloneGivesTheSmokeItsSparkShare) {
    auto demo = started({{make<MocasRasta>, 116, 148}});
    auto& scene = *static_cast<MocasRasta*>(demo->scenes[0]);
    scene.smoke.set_spark_pct(0.9f);
    MocasRasta::frame_counter = 2;  // to 3: odd, the smoke steps
    hold_at_beat(*demo, 133.0f);
    scene.step();
    ASSERT_NE(scene.smoke_texture, nullptr);
    EXPECT_EQ(scene.smoke.spark_pct, 0.2f);
}

// Smokin alone: the smoke rises from the bottom edge in a grey no lighter than 0.6 of white.
TEST_F(SmokeScenesTest, SmokinDrawsGreySmokeRisingFromTheBottom) {
    auto demo = started({{make<Smokin>, 116, 148}});
    draw_at(*demo, 120.0f, 60);
    const BackBufferFrame frame(WIDTH, HEIGHT);
    save_screenshot_artifact("smoke_scenes/smokin_after_60_frames.png", WIDTH, HEIGHT);
    int smoke = 0, coloured = 0, too_light = 0;
    for (int x = 0; x < WIDTH; ++x)
        for (int y = 0; y < HEIGHT; ++y) {
            const Rgb p = frame.at(x, y);
            smoke += p.r > 30 ? 1 : 0;
            coloured += std::abs(p.r - p.g) > 3 || std::abs(p.g - p.b) > 3 ? 1 : 0;
            too_light += std::max({p.r, p.g, p.b}) > 154 ? 1 : 0;
        }
    EXPECT_GT(smoke, WIDTH * HEIGHT / 10);
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(too_light, 0);
    // Rising from the bottom: the lowest rows hold more of it than the top ones.
    const auto grey_in_rows = [&](int y0, int y1) {
        return count_pixels(frame, 0, WIDTH, y0, y1, [](const Rgb& p) { return p.r > 30; });
    };
    EXPECT_GT(grey_in_rows(0, 20), grey_in_rows(HEIGHT - 20, HEIGHT) + WIDTH * 5);
}

// The picture is out of view until local beat 4 and fills the lower left from 4.5 on.
TEST_F(SmokeScenesTest, ThePictureSlidesInFromTheLeft) {
    auto demo = started({{make<MocasRasta>, 116, 148}});
    const auto painted = [](const Rgb& p) { return p.r + p.g + p.b > 30; };
    draw_at(*demo, 119.8f);
    EXPECT_EQ(count_pixels(BackBufferFrame(WIDTH, HEIGHT), 0, WIDTH, 0, HEIGHT, painted), 0);

    draw_at(*demo, 120.25f);  // x = -0.25: only the right half of the picture is in
    const BackBufferFrame half_in(WIDTH, HEIGHT);
    EXPECT_GT(count_pixels(half_in, 0, WIDTH / 4, 0, HEIGHT, painted), 1000);
    EXPECT_EQ(count_pixels(half_in, WIDTH / 4, WIDTH, 0, HEIGHT, painted), 0);

    draw_at(*demo, 121.0f);
    const BackBufferFrame in(WIDTH, HEIGHT);
    EXPECT_GT(count_pixels(in, WIDTH / 4, WIDTH / 2, 0, HEIGHT, painted), 1000);
    EXPECT_EQ(count_pixels(in, WIDTH / 2, WIDTH, 0, HEIGHT, painted), 0);
}

// With the picture in, the flame burns in the quad over the bowl and the column rises above it:
// against a frame before either starts, warm pixels appear in the flame's quad and the column's
// strip gets lighter, while the picture's middle stays as it was.
TEST_F(SmokeScenesTest, TheFlameAndTheColumnRiseFromThePipesBowl) {
    auto demo = started({{make<MocasRasta>, 116, 148}});
    draw_at(*demo, 122.0f);
    const BackBufferFrame before(WIDTH, HEIGHT);
    save_screenshot_artifact("smoke_scenes/picture_before_the_flame.png", WIDTH, HEIGHT);
    draw_at(*demo, 131.0f, 160);  // the smoke's local beat is 15: not yet
    draw_at(*demo, 131.9f, 1);
    draw_at(*demo, 140.0f, 160);
    const BackBufferFrame lit(WIDTH, HEIGHT);
    save_screenshot_artifact("smoke_scenes/flame_and_column.png", WIDTH, HEIGHT);

    // Flame yellow and orange: the grey column over the bowl's dark red mouth is light too, but
    // never this short of blue.
    const auto warm = [](const Rgb& p) { return p.r > 200 && p.g > 100 && p.b < 100; };
    const int flame_x0 = int(0.466f * WIDTH), flame_x1 = int(0.4905f * WIDTH) + 1;
    const int flame_y0 = int(0.1855f * HEIGHT), flame_y1 = int((0.1855f + 0.067f) * HEIGHT) + 1;
    EXPECT_EQ(count_pixels(before, flame_x0, flame_x1, flame_y0, flame_y1, warm), 0);
    EXPECT_GT(count_pixels(lit, flame_x0, flame_x1, flame_y0, flame_y1, warm), 6);

    // The column's strip from above the flame to the top, against the same strip before.
    const int column_x0 = int(0.4685f * WIDTH), column_x1 = int(0.4885f * WIDTH) + 1;
    long column_before = 0, column_lit = 0;
    for (int x = column_x0; x < column_x1; ++x)
        for (int y = flame_y1; y < HEIGHT; ++y) {
            column_before += before.at(x, y).r + before.at(x, y).g + before.at(x, y).b;
            column_lit += lit.at(x, y).r + lit.at(x, y).g + lit.at(x, y).b;
        }
    EXPECT_GT(column_lit, column_before + (column_x1 - column_x0) * (HEIGHT - flame_y1) * 10);
    // Nothing of either beside them: the face and the hand stay exactly as they were.
    int changed = 0;
    for (int x = WIDTH / 4; x < int(0.45f * WIDTH); ++x)
        for (int y = HEIGHT / 2; y < HEIGHT * 3 / 4; ++y) {
            const Rgb a = before.at(x, y), b = lit.at(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    EXPECT_EQ(changed, 0);
}

// The credits' lines, one band of the viewport's height each, 0.14 high, the first below 0.95.
int light_pixels_in_credit_line(const BackBufferFrame& frame, int width, int height, int line) {
    const float top = 0.95f - 0.14f * float(line);
    return count_pixels(frame, int(0.625f * float(width)), width, int((top - 0.14f - 0.04f) * float(height)),
                        int((top - 0.04f) * float(height)), [](const Rgb& p) { return light(p); });
}

TEST_F(SmokeScenesTest, OneCreditLineMoreEveryTwoBeatsFrom132) {
    auto demo = started({{make<MocasRasta>, 116, 148}});
    const struct {
        float beat;
        int lines;
        const char* artifact;
    } cases[] = {
        {131.99f, 0, "smoke_scenes/credits_at_131_99.png"},
        {132.0005f, 1, "smoke_scenes/credits_at_132.png"},
        {141.5f, 5, "smoke_scenes/credits_at_141_5.png"},
        {142.0005f, 6, "smoke_scenes/credits_at_142.png"},
    };
    for (const auto& c : cases) {
        draw_at(*demo, c.beat);
        ASSERT_EQ(credit_line_count(demo->music->get_beat()), c.lines)
            << "held at " << demo->music->get_beat();
        const BackBufferFrame frame(WIDTH, HEIGHT);
        save_screenshot_artifact(c.artifact, WIDTH, HEIGHT);
        for (int line = 0; line < 6; ++line) {
            const int lit = light_pixels_in_credit_line(frame, WIDTH, HEIGHT, line);
            if (line < c.lines)
                EXPECT_GT(lit, 20) << "beat " << c.beat << ", line " << line;
            else
                EXPECT_EQ(lit, 0) << "beat " << c.beat << ", line " << line;
        }
        // Every line fits: nothing of them at the window's right edge.
        EXPECT_EQ(
            count_pixels(frame, WIDTH - 2, WIDTH, 0, HEIGHT, [](const Rgb& p) { return light(p, 100); }), 0)
            << "beat " << c.beat;
        // Nothing as light as the credits on the picture, left of the flame.
        EXPECT_EQ(
            count_pixels(frame, 0, int(0.45f * WIDTH), 0, HEIGHT, [](const Rgb& p) { return light(p, 235); }),
            0)
            << "beat " << c.beat;
    }
}

}  // namespace
