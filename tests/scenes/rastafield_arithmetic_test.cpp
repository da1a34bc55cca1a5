// The sprite field's arithmetic without a display: the layout from its draws, list position
// against the i each sprite is made with, and the move with its wrap.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/scene_rastafield/sprite_field.h"
#include "util/math/random.h"

namespace {

// A scripted source: draw n is (n * 7919 + 13) mod 32768, so every draw of the layout differs
// from its neighbours and its place in the order can be told from its value.
struct CountingDraws {
    int operator()() { return int((long(calls++) * 7919 + 13) % 32768); }
    static int value(long n) { return int((n * 7919 + 13) % 32768); }
    long calls = 0;
};

TEST(FieldLayout, ListPositionKIsMadeWithI1024MinusKFourDrawsEach) {
    CountingDraws draws;
    const std::vector<SpritePlacement> field = lay_out_field(std::ref(draws));
    ASSERT_EQ(field.size(), FIELD_SPRITES);
    EXPECT_EQ(draws.calls, 4 * 1025);

    const struct {
        std::size_t k;
        float x, z;
        std::size_t texture;
    } cases[] = {
        {0, 235.2f, 105.4f, 0},   // i = 1024: the farthest, first in the list
        {1, 235.0f, 105.3f, 3},   // i = 1023
        {2, 234.8f, 105.2f, 2},   // i = 1022
        {3, 234.6f, 105.1f, 1},   // i = 1021
        {512, 132.8f, 54.2f, 0},  // i = 512
        {1021, 31.0f, 3.3f, 3},   // i = 3
        {1024, 30.4f, 3.0f, 0},   // i = 0: the nearest, last
    };
    for (const auto& c : cases) {
        const SpritePlacement& s = field[c.k];
        const float spread = 0.1f * float(1024 - c.k) + 0.2f;
        const long first_draw = 4 * long(c.k);
        EXPECT_NEAR(s.position.x, c.x, 1e-4f) << c.k;
        EXPECT_NEAR(s.position.z, c.z, 1e-4f) << c.k;
        EXPECT_EQ(s.texture, c.texture) << c.k;
        // The draws in order: y, speed, angle, spin.
        EXPECT_FLOAT_EQ(s.position.y, random_between(-spread, spread, CountingDraws::value(first_draw)))
            << c.k;
        EXPECT_FLOAT_EQ(s.speed, random_between(0.5f, 5.0f, CountingDraws::value(first_draw + 1))) << c.k;
        EXPECT_FLOAT_EQ(s.angle, random_between(0.0f, 6.2831855f, CountingDraws::value(first_draw + 2)))
            << c.k;
        EXPECT_FLOAT_EQ(s.spin, -random_between(10.0f, 50.0f, CountingDraws::value(first_draw + 3))) << c.k;
    }
}

TEST(FieldLayout, TheDrawsSpanEachRange) {
    const struct {
        int draw;
        float y_of_spread, speed, angle, spin;
    } cases[] = {
        {0, -1.0f, 0.5f, 0.0f, -10.0f},
        {32767, 1.0f, 5.0f, 6.2831855f, -50.0f},
    };
    for (const auto& c : cases) {
        const std::vector<SpritePlacement> field = lay_out_field([&] { return c.draw; });
        for (std::size_t k : {std::size_t(0), std::size_t(700), std::size_t(1024)}) {
            const float spread = 0.1f * float(1024 - k) + 0.2f;
            EXPECT_FLOAT_EQ(field[k].position.y, c.y_of_spread * spread) << c.draw << " " << k;
            EXPECT_FLOAT_EQ(field[k].speed, c.speed) << c.draw << " " << k;
            EXPECT_FLOAT_EQ(field[k].angle, c.angle) << c.draw << " " << k;
            EXPECT_FLOAT_EQ(field[k].spin, c.spin) << c.draw << " " << k;
        }
    }
}

TEST(FieldMove, TurnsAndDriftsByTheBeatStep) {
    const SpriteStep next = step_sprite(500, 10.0f, 3.0f, 4.0f, -20.0f, 0.25f);
    EXPECT_FLOAT_EQ(next.x, 9.0f);
    EXPECT_FLOAT_EQ(next.angle, 8.0f);
    const SpriteStep still = step_sprite(500, 10.0f, 3.0f, 4.0f, -20.0f, 0.0f);
    EXPECT_FLOAT_EQ(still.x, 10.0f);
    EXPECT_FLOAT_EQ(still.angle, 3.0f);
}

TEST(FieldMove, WrapsBelowTheListPositionsLimitToItsPositiveSide) {
    EXPECT_FLOAT_EQ(field_limit(0), 0.2f);
    EXPECT_FLOAT_EQ(field_limit(1024), 102.6f);
    const struct {
        std::size_t k;
        float x, beat_step, expected;
    } cases[] = {
        {0, 0.0f, 0.25f, 0.2f},     // the first sprite (i = 1024) wraps from below -0.2 ...
        {0, -0.1f, 0.05f, -0.15f},  // ... not before
        {0, -1.0f, 0.0f, 0.2f},     // its own i would allow -102.6; the list position rules
        {1024, -102.5f, 0.05f, -102.55f},
        {1024, -102.5f, 0.2f, 102.6f},  // the last (i = 0) wraps from below -102.6 to 102.6
        {1024, 30.4f, 0.5f, 29.9f},
    };
    // At one unit per beat the sprite moves by the beat step.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(step_sprite(c.k, c.x, 0.0f, 1.0f, -10.0f, c.beat_step).x, c.expected)
            << "k " << c.k << " from " << c.x;
    // Exactly at the limit it stays.
    EXPECT_EQ(step_sprite(0, -0.2f, 0.0f, 1.0f, -10.0f, 0.0f).x, -0.2f);
}

}  // namespace
