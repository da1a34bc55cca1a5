// Blinker and Fader drawn over the window and read back; the bare Effect's report.
#include <array>
#include <cmath>

#include "effects/effect.h"
#include "effects/noise/noise.h"
#include "effects_fixture.h"
#include "read_back.h"
#include "report_capture.h"
#include "util/shaderprogram/shaderprogram.h"

namespace {

const std::array<float, 3> BACKGROUND = {0.2f, 0.4f, 0.6f};

// Loads a scene's leftovers that the overlay must put aside: texturing, depth test and lighting
// on, a stretched projection and a shifted modelview that would move a quad off the unit square.
void leave_a_scene_state() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(0.25f, 0.25f, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.6f, 0.6f, 0);
}

// The background with `colour` blended over it by `alpha`, as the window stores it.
std::array<int, 4> blended(const std::array<float, 3>& colour, float alpha) {
    std::array<int, 4> expected{};
    for (int c = 0; c < 3; ++c)
        expected[size_t(c)] =
            int(std::lround((colour[size_t(c)] * alpha + BACKGROUND[size_t(c)] * (1 - alpha)) * 255));
    return expected;
}

// Each corner and the centre of the window hold `expected`, within two steps.
void expect_everywhere(const std::array<int, 4>& expected) {
    const int xs[] = {1, EffectsTest::WIDTH / 2, EffectsTest::WIDTH - 2};
    const int ys[] = {1, EffectsTest::HEIGHT / 2, EffectsTest::HEIGHT - 2};
    for (int y : ys) {
        for (int x : xs) {
            const std::array<int, 4> got = read_pixel(x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[size_t(c)], expected[size_t(c)], 2)
                    << "at " << x << "," << y << " channel " << c;
        }
    }
}

struct BlinkDraw {
    float t;
    float alpha;  // negative: nothing drawn
};

TEST_F(EffectsTest, BlinkerFlashesTheWholeViewportAroundItsMoments) {
    Effects::Blinker blinker;
    blinker.add_time(4);
    blinker.add_time(8);
    blinker.color = {1, 0.9f, 0.5f, 1};
    const BlinkDraw draws[] = {{3.95f, 0.5f}, {4.0f, 1.0f}, {4.05f, 0.5f}, {7.975f, 0.75f}, {5.0f, -1}};
    for (const BlinkDraw& draw : draws) {
        SCOPED_TRACE(testing::Message() << "t = " << draw.t);
        clear_window(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2]);
        leave_a_scene_state();
        blinker.render(draw.t);
        if (draw.alpha < 0)
            expect_everywhere(blended(BACKGROUND, 1));
        else
            expect_everywhere(blended({1, 0.9f, 0.5f}, draw.alpha));
    }
}

TEST_F(EffectsTest, BlinkerKeepsItsLastAlphaAndTouchesNothingOutsideItsWindows) {
    Effects::Blinker blinker;
    blinker.add_time(4);
    blinker.render(3.95f);
    EXPECT_NEAR(blinker.color[3], 0.5f, 1e-4f);
    // The overlay leaves blending on, the unit orthographic projection, the modelview selected.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[0], 2.0f);
    EXPECT_FLOAT_EQ(projection[12], -1.0f);

    // Outside every window: no drawing and no state change, and the alpha stays.
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    blinker.render(5.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_NEAR(blinker.color[3], 0.5f, 1e-4f);
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(EffectsTest, BlinkerDrawsWithoutTheProgramLeftBound) {
    Effects::Noise noise;  // its program stays bound after it draws
    clear_window(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2]);
    noise.render(1.0f);
    Effects::Blinker blinker;
    blinker.add_time(4);
    blinker.color = {0, 1, 0, 1};
    blinker.render(4.0f);
    EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), 0u);
    expect_everywhere({0, 255, 0, 255});
}

struct FadeDraw {
    float t;
    float amount;  // negative: nothing drawn
};

TEST_F(EffectsTest, FaderDarkensFromTransparentToOpaqueBlack) {
    Effects::Fader fader(10, 20, {0, 0, 0, 0}, {0, 0, 0, 1});
    const FadeDraw draws[] = {{9, -1}, {10, 0}, {15, 0.5f}, {20, 1}, {25, 1}};
    for (const FadeDraw& draw : draws) {
        SCOPED_TRACE(testing::Message() << "t = " << draw.t);
        clear_window(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2]);
        leave_a_scene_state();
        fader.render(draw.t);
        expect_everywhere(blended({0, 0, 0}, draw.amount < 0 ? 0 : draw.amount));
    }
}

TEST_F(EffectsTest, FaderMixesTheColoursAsWellAsTheAlphaAndWaitsForItsStart) {
    // Red, half covering, to blue, fully covering: a quarter of the way the overlay is
    // (0.75, 0, 0.25) at alpha 0.625.
    Effects::Fader fader(0, 4, {1, 0, 0, 0.5f}, {0, 0, 1, 1});
    clear_window(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2]);
    fader.render(1);
    expect_everywhere(blended({0.75f, 0, 0.25f}, 0.625f));
    // Before its start, even a visible start colour is not drawn.
    clear_window(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2]);
    fader.render(-1);
    expect_everywhere(blended(BACKGROUND, 1));
}

TEST_F(EffectsTest, TheBareEffectEndsTheRunNamingOnlyTheLocation) {
    Effects::Effect bare;
    const FatalReport report = capture_report([&] { bare.render(0); });
    EXPECT_EQ(report.caption, "Error");
    EXPECT_EQ(report.text.rfind("Error in file src\\effects\\effect.cpp:", 0), 0u) << report.text;
    ASSERT_FALSE(report.text.empty());
    EXPECT_EQ(report.text.back(), '\n');
    EXPECT_EQ(report.text.find("\n\n"), std::string::npos) << "a location-only report has no reason";
}

}  // namespace
