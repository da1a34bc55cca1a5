// The noise on the window and in its target: grey, spread over the whole range, the same for the
// same time and different for any other.
#include "effects/noise/noise.h"

#include <algorithm>
#include <set>

#include "effects/effect.h"
#include "effects_fixture.h"
#include "util/texture/texture.h"

namespace {

using Effects::Noise;

std::vector<uint8_t> noise_on_window(Noise& noise, float time) {
    EffectsTest::clear_window(0.3f, 0.1f, 0.5f);
    noise.render(time);
    return EffectsTest::window_frame();
}

// Share of pixels (0..1) whose colour differs between two frames.
double changed_share(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
    return double(changed) / double(a.size() / 4);
}

// Grey values of a frame: all grey, spread from dark to light.
void expect_grey_spread(const std::vector<uint8_t>& rgba) {
    std::vector<int> greys;
    size_t coloured = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i] != rgba[i + 1] || rgba[i + 1] != rgba[i + 2]) ++coloured;
        greys.push_back(rgba[i]);
    }
    EXPECT_EQ(coloured, 0u) << "not grey";
    std::sort(greys.begin(), greys.end());
    const int tenth = greys[greys.size() / 10], ninth = greys[greys.size() * 9 / 10];
    EXPECT_LT(tenth, 80);
    EXPECT_GT(ninth, 170);
    EXPECT_GT(std::set<int>(greys.begin(), greys.end()).size(), 200u) << "too few grey levels";
}

TEST_F(EffectsTest, NoiseCoversTheWindowInGreysOfEveryShade) {
    Noise noise;
    expect_grey_spread(noise_on_window(noise, 12.5f));
}

TEST_F(EffectsTest, NoiseIsTheSameForTheSameTimeAndNewForAnother) {
    Noise noise;
    const std::vector<uint8_t> first = noise_on_window(noise, 3.0f);
    const std::vector<uint8_t> other = noise_on_window(noise, 3.0001f);
    const std::vector<uint8_t> again = noise_on_window(noise, 3.0f);
    EXPECT_EQ(changed_share(first, again), 0.0);
    EXPECT_GT(changed_share(first, other), 0.8);
    // Frame after frame of the show's clock, each picture is new.
    std::vector<uint8_t> previous = first;
    for (float t = 3.04f; t < 3.2f; t += 0.04f) {
        const std::vector<uint8_t> next = noise_on_window(noise, t);
        EXPECT_GT(changed_share(previous, next), 0.8) << "at " << t;
        previous = next;
    }
}

TEST_F(EffectsTest, NoiseRendersIntoItsOwnTarget) {
    Noise noise;
    clear_window(0.3f, 0.1f, 0.5f);
    Texture* texture = noise.render_to_texture(7.0f);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, noise.get_texture());
    EXPECT_EQ(texture->get_width(), 512u);
    const std::vector<uint8_t> pixels = texture_pixels(*texture);
    expect_grey_spread(pixels);
    EXPECT_EQ(changed_share(pixels, texture_pixels(*noise.render_to_texture(7.0f))), 0.0);
    EXPECT_GT(changed_share(pixels, texture_pixels(*noise.render_to_texture(8.0f))), 0.8);

    // The window is left as it was, with its own viewport.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], WIDTH);
    const std::vector<uint8_t> window = window_frame();
    EXPECT_NEAR(window[0], 77, 1);
    EXPECT_NEAR(window[2], 128, 1);
}

TEST_F(EffectsTest, NoiseFlashAndFadeKeptAsPictures) {
    Noise noise;
    clear_window(0, 0, 0);
    noise.render(21.0f);
    keep_window("noise");

    // A flash half way up over the static, and a fade half way to black over it.
    Effects::Blinker blinker;
    blinker.add_time(4);
    noise.render(21.0f);
    blinker.render(3.95f);
    keep_window("flash");
    const std::vector<uint8_t> flashed = window_frame();

    Effects::Fader fader(10, 20, {0, 0, 0, 0}, {0, 0, 0, 1});
    noise.render(21.0f);
    fader.render(15);
    keep_window("fade");
    const std::vector<uint8_t> faded = window_frame();

    int brighter = 0, darker = 0;
    for (size_t i = 0; i < flashed.size(); i += 4) {
        brighter += flashed[i] >= 127 ? 1 : 0;
        darker += faded[i] <= 128 ? 1 : 0;
    }
    EXPECT_EQ(brighter, WIDTH * HEIGHT);
    EXPECT_EQ(darker, WIDTH * HEIGHT);
}

}  // namespace
