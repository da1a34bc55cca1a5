// The overlays' arithmetic without a display: the flash alpha around its moments and the fade's
// progress and colour.
#include "effects/overlay_math.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Effects::blink_alpha;
using Effects::fade_amount;
using Effects::mix_color;
using Effects::Rgba;

constexpr float TOLERANCE = 1e-4f;

struct BlinkCase {
    std::vector<float> times;
    float attack, release, t;
    std::optional<float> alpha;  // none: nothing drawn
};

void expect_alpha(std::optional<float> actual, std::optional<float> expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << (actual ? *actual : -1.0f);
    if (expected) {
        EXPECT_NEAR(*actual, *expected, TOLERANCE);
    }
}

TEST(BlinkAlpha, RisesOverTheAttackPeaksAtTheMomentAndFallsOverTheRelease) {
    const std::vector<float> moments = {4, 8};
    const BlinkCase cases[] = {
        {moments, 0.1f, 0.1f, 3.85f, std::nullopt},  // before the first window
        {moments, 0.1f, 0.1f, 3.9f, 0.0f},           // the window opens at zero
        {moments, 0.1f, 0.1f, 3.95f, 0.5f},
        {moments, 0.1f, 0.1f, 4.0f, 1.0f},
        {moments, 0.1f, 0.1f, 4.05f, 0.5f},
        {moments, 0.1f, 0.1f, 4.1f, 0.0f},  // and closes at zero
        {moments, 0.1f, 0.1f, 4.15f, std::nullopt},
        {moments, 0.1f, 0.1f, 5.0f, std::nullopt},  // between the moments
        {moments, 0.1f, 0.1f, 7.95f, 0.5f},         // the second moment flashes the same
        {moments, 0.1f, 0.1f, 8.0f, 1.0f},
        {moments, 0.1f, 0.1f, 8.2f, std::nullopt},
        // Attack and release each keep their own length.
        {{4}, 0.2f, 0.4f, 3.9f, 0.5f},
        {{4}, 0.2f, 0.4f, 4.2f, 0.5f},
        {{4}, 0.2f, 0.4f, 4.3f, 0.25f},
        // Without an attack the flash starts at full strength on the moment.
        {{4}, 0.0f, 0.1f, 4.0f, 1.0f},
        {{4}, 0.0f, 0.1f, 3.99f, std::nullopt},
        {{}, 0.1f, 0.1f, 4.0f, std::nullopt},
    };
    for (const BlinkCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "t = " << c.t << ", attack " << c.attack << ", release " << c.release);
        expect_alpha(blink_alpha(c.times, c.attack, c.release, c.t), c.alpha);
    }
}

TEST(BlinkAlpha, TheEarlierOfTwoOverlappingMomentsWinsWhileItsWindowLasts) {
    const std::vector<float> close_moments = {4.0f, 4.15f};
    // 4.08 lies in both windows: falling from 4 (0.2), not rising to 4.15 (0.3).
    expect_alpha(blink_alpha(close_moments, 0.1f, 0.1f, 4.08f), 0.2f);
    // Past the first window only the second is left.
    expect_alpha(blink_alpha(close_moments, 0.1f, 0.1f, 4.12f), 0.7f);
}

struct FadeCase {
    float start, end, t;
    std::optional<float> amount;
};

TEST(FadeAmount, NothingBeforeTheStartThenRisingToOneAndHolding) {
    const FadeCase cases[] = {
        {10, 20, 9, std::nullopt},
        {10, 20, 10, 0.0f},
        {10, 20, 15, 0.5f},
        {10, 20, 17.5f, 0.75f},
        {10, 20, 20, 1.0f},
        {10, 20, 25, 1.0f},
        // A fade of no length is complete from its moment on, with no division by zero.
        {5, 5, 4.9f, std::nullopt},
        {5, 5, 5, 1.0f},
        {5, 5, 6, 1.0f},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " at " << c.t);
        expect_alpha(fade_amount(c.start, c.end, c.t), c.amount);
    }
}

TEST(MixColor, BlendsEveryComponentAlphaIncluded) {
    const Rgba transparent_black = {0, 0, 0, 0}, opaque_black = {0, 0, 0, 1};
    const Rgba half = mix_color(transparent_black, opaque_black, 0.5f);
    EXPECT_FLOAT_EQ(half[3], 0.5f);

    const Rgba mixed = mix_color({1, 0.5f, 0, 0.2f}, {0, 1, 1, 1}, 0.25f);
    const Rgba expected = {0.75f, 0.625f, 0.25f, 0.4f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(mixed[i], expected[i], TOLERANCE) << "component " << i;
}

}  // namespace
