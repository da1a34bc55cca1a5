// The fire effect on the window: the two targets take turns, each mode runs its own program, bad
// modes end the run, and the fire burns upwards in fire colours.
#include <algorithm>

#include "effects/firesl/firesl.h"
#include "effects_fixture.h"
#include "report_capture.h"
#include "util/fbo/fbo.h"
#include "util/shaderprogram/shaderprogram.h"
#include "util/texture/texture.h"

namespace {

using Effects::Fire;

// Per frame the show's clock moves on by some hundredths of a beat.
constexpr float BEATS_PER_FRAME = 0.04f;

Frame target_frame(const Fire& fire, int index) {
    const Texture& texture = *fire.targets[size_t(index)]->get_texture(0);
    return {int(texture.get_width()), int(texture.get_height()), EffectsTest::texture_pixels(texture)};
}

// The mean row (from the bottom) of the bright pixels of a target between columns 100 and 400,
// above the bed of fuel.
double bright_row(const Frame& frame) {
    double rows = 0, count = 0;
    for (int y = 100; y < frame.height; ++y)
        for (int x = 100; x < 400; ++x)
            if (frame.at(x, y)[0] > 128) {
                rows += y;
                ++count;
            }
    return count > 0 ? rows / count : -1;
}

// A white band over rows 200 to 209 of a target, in place of its state.
void paint_band(FBO& target) {
    target.bind(true);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 512, 0, 512, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glRecti(0, 200, 512, 210);
    target.unbind();
}

TEST_F(EffectsTest, FireStartsBlackAndItsStepsWriteTheTwoTargetsInTurn) {
    Fire fire;
    EXPECT_EQ(fire.current, 0);
    for (int index : {0, 1}) EXPECT_LT(bright_row(target_frame(fire, index)), 0) << "target " << index;

    // The band rises a little in each step, into the other target; the source stays as it was.
    paint_band(*fire.targets[0]);
    const double painted = bright_row(target_frame(fire, 0));
    fire.step(1.0f);
    EXPECT_EQ(fire.current, 1);
    const double first = bright_row(target_frame(fire, 1));
    EXPECT_DOUBLE_EQ(bright_row(target_frame(fire, 0)), painted);
    EXPECT_GT(first, painted + 1);
    EXPECT_LT(first, painted + 4);

    fire.step(1.04f);
    EXPECT_EQ(fire.current, 0);
    const double second = bright_row(target_frame(fire, 0));
    EXPECT_DOUBLE_EQ(bright_row(target_frame(fire, 1)), first);
    EXPECT_GT(second, first + 1);
    EXPECT_LT(second, first + 4);
}

TEST_F(EffectsTest, RenderToTextureHandsOutTheTwoTargetsInTurn) {
    Fire fire;
    Texture* first = fire.render_to_texture(0.0f);
    Texture* second = fire.render_to_texture(0.04f);
    Texture* third = fire.render_to_texture(0.08f);
    EXPECT_EQ(first, fire.targets[1]->get_texture(0));
    EXPECT_EQ(second, fire.targets[0]->get_texture(0));
    EXPECT_NE(first, second);
    EXPECT_EQ(third, first);
    EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), fire.fire_shader->program) << "the program stays bound";
}

TEST_F(EffectsTest, EachModeStepsWithItsOwnProgram) {
    Fire fire;
    const ShaderProgram* programs[] = {fire.fire_shader.get(), fire.smoke_shader.get(),
                                       fire.milk_shader.get(), fire.gray_shader.get()};
    for (int mode : {3, 1, 0, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        fire.set_mode(mode);
        EXPECT_EQ(fire.mode, mode);
        fire.step(float(mode));
        EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), programs[mode]->program);
    }
    for (const ShaderProgram* program : programs) EXPECT_NE(program->program, 0u);
}

TEST_F(EffectsTest, AModeOutsideZeroToThreeEndsTheRun) {
    Fire fire;
    fire.set_mode(2);
    for (int bad : {4, -1, 17}) {
        const FatalReport report = capture_report([&] { fire.set_mode(bad); });
        EXPECT_EQ(report_message(report), "Invalid fire mode " + std::to_string(bad));
        EXPECT_TRUE(reported_from(report, "src\\effects\\firesl\\firesl.cpp")) << report.caption;
        EXPECT_EQ(fire.mode, 2);
    }
    // A mode set past set_mode is caught by the step.
    fire.mode = 7;
    EXPECT_EQ(report_message(capture_report([&] { fire.step(0); })), "Invalid fire mode!");
}

TEST_F(EffectsTest, FireBurnsUpwardsInColoursThatCoolWithHeight) {
    Fire fire;
    float time = 10;
    WarmMass early, late;
    for (int frame = 1; frame <= 120; ++frame, time += BEATS_PER_FRAME) {
        fire.step(time);
        if (frame == 12) early = warm_mass(target_frame(fire, fire.current));
    }
    const Frame burning = target_frame(fire, fire.current);
    late = warm_mass(burning);

    // At first only the bed burns; later the flames have climbed.
    EXPECT_GT(early.count, 512 * 4);
    EXPECT_LT(early.above(0.1), early.count / 20);
    EXPECT_GT(late.mean_height, early.mean_height + 0.05);
    EXPECT_GT(late.above(0.25), 512 * 20) << "the flames never climbed a quarter of the way";
    EXPECT_LT(late.above(0.9), 512 * 8) << "the flames cool before the top";

    // Hot at the foot (yellow to white: green close to red), dark red higher up.
    auto green_share = [&](int from_row, int to_row) {
        double red = 0, green = 0;
        for (int y = from_row; y < to_row; ++y)
            for (int x = 0; x < burning.width; ++x)
                if (warm(burning.at(x, y))) {
                    red += burning.at(x, y)[0];
                    green += burning.at(x, y)[1];
                }
        return red > 0 ? green / red : 0;
    };
    EXPECT_GT(green_share(4, 30), 0.6);
    EXPECT_LT(green_share(140, 220), 0.35);
    EXPECT_GT(green_share(4, 30), green_share(140, 220) + 0.3);

    // Most of the picture above the bed still changes from one step to the next: it flickers.
    const Frame before = target_frame(fire, fire.current);
    fire.step(time);
    const Frame after = target_frame(fire, fire.current);
    int changed = 0, lit = 0;
    for (int y = 16; y < 256; ++y)
        for (int x = 0; x < 512; ++x) {
            if (!warm(before.at(x, y))) continue;
            ++lit;
            if (std::abs(int(before.at(x, y)[0]) - int(after.at(x, y)[0])) +
                    std::abs(int(before.at(x, y)[1]) - int(after.at(x, y)[1])) >
                6)
                ++changed;
        }
    EXPECT_GT(changed, lit / 3);
}

TEST_F(EffectsTest, SmokeIsGreyAndRises) {
    Fire fire;
    fire.set_mode(1);
    float time = 30;
    for (int frame = 0; frame < 150; ++frame, time += BEATS_PER_FRAME) fire.step(time);
    const Frame smoke = target_frame(fire, fire.current);
    int grey_off = 0, high = 0, low = 0;
    for (int y = 0; y < smoke.height; ++y)
        for (int x = 0; x < smoke.width; ++x) {
            const uint8_t* p = smoke.at(x, y);
            if (p[0] != p[1] || p[1] != p[2]) ++grey_off;
            if (p[0] > 40) (y > smoke.height / 2 ? high : low)++;
        }
    EXPECT_EQ(grey_off, 0);
    EXPECT_GT(low, 512 * 40);
    EXPECT_GT(high, 512 * 10) << "the smoke never reached the upper half";
}

// Each picture on its own, as a scene shows it, kept for people to look at.
TEST_F(EffectsTest, FireModesKeptAsPictures) {
    struct Shot {
        int mode;
        float grey;  // the colour a scene tints the result with
        const char* name;
    };
    const Shot shots[] = {{0, 1.0f, "fire"}, {1, 0.6f, "smoke"}, {2, 1.0f, "milk"}, {3, 1.0f, "gray"}};
    for (const Shot& shot : shots) {
        Fire fire;
        fire.set_mode(shot.mode);
        fire.color = {shot.grey, shot.grey, shot.grey, 1};
        float time = 40;
        for (int frame = 0; frame < 200; ++frame, time += BEATS_PER_FRAME) {
            clear_window(0, 0, 0);
            fire.render(time);
        }
        EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), 0u) << "render draws with the fixed pipeline";
        keep_window(shot.name);
        // Something was drawn, and not one flat colour.
        const Frame window{WIDTH, HEIGHT, window_frame()};
        int lit = 0;
        for (size_t i = 0; i < window.rgba.size(); i += 4)
            lit += window.rgba[i] + window.rgba[i + 1] > 60 ? 1 : 0;
        EXPECT_GT(lit, WIDTH * HEIGHT / 20) << shot.name;
    }
}

}  // namespace
