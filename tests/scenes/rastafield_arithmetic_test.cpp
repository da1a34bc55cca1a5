// The sprite field's arithmetic without a display: the layout from its draws, list position
// against the i each sprite is made with, the move with its wrap, and the batches of one texture
// that keep overlapping sprites in list order.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/scene_rastafield/sprite_batches.h"
#include "scenes/scene_rastafield/sprite_field.h"
#include "util/math/random.h"
#include "util/math/view_matrices.h"

namespace {

// A scripted source: draw n is (n * 7919 + 13) mod 32768, every draw unlike its neighbours.
struct CountingDraws {
    int operator()() { return int((long(calls++) * 7919 + 13) % 32768); }
    long calls = 0;
};

// Draws that go round 0, 7, 1, 6 and 3 sevenths of 32767: each takes its range's end, its start or
// a known point between. Five values for four draws a sprite: each sprite starts at another one,
// so which draws a sprite took, and in which order, shows in its values.
struct SeventhsDraws {
    int operator()() {
        static const int sevenths[] = {0, 7, 1, 6, 3};
        return RANDOM_DRAW_MAX / 7 * sevenths[calls++ % 5];
    }
    long calls = 0;
};

TEST(FieldLayout, ListPositionKIsMadeWithI1024MinusKFourDrawsEach) {
    SeventhsDraws draws;
    const std::vector<SpritePlacement> field = lay_out_field(std::ref(draws));
    ASSERT_EQ(field.size(), FIELD_SPRITES);
    EXPECT_EQ(draws.calls, 4 * 1025);

    // Each sprite's draws in order: y within +-spread (0.1 i + 0.2), speed 0.5..5, angle
    // 0..6.2831855, spin -10..-50; the comments give i and the sevenths drawn.
    const struct {
        std::size_t k;
        float x, z;
        std::size_t texture;
        float y, speed, angle, spin;
    } cases[] = {
        {0, 235.2f, 105.4f, 0, -102.6f, 5.0f, 0.8975979f, -44.28571f},      // 1024 (the farthest): 0 7 1 6
        {1, 235.0f, 105.3f, 3, -14.64286f, 0.5f, 6.283186f, -15.71429f},    // 1023: 3 0 7 1
        {2, 234.8f, 105.2f, 2, 73.14286f, 2.428571f, 0.0f, -50.0f},         // 1022: 6 3 0 7
        {3, 234.6f, 105.1f, 1, -73.07143f, 4.357143f, 2.692794f, -10.0f},   // 1021: 1 6 3 0
        {512, 132.8f, 54.2f, 0, 36.71429f, 2.428571f, 0.0f, -50.0f},        // 512: 6 3 0 7
        {1021, 31.0f, 3.3f, 3, -0.07142857f, 0.5f, 6.283186f, -15.71429f},  // 3: 3 0 7 1
        {1024, 30.4f, 3.0f, 0, 0.2f, 1.142857f, 5.385588f, -27.14286f},     // 0 (the nearest): 7 1 6 3
    };
    for (const auto& c : cases) {
        const SpritePlacement& s = field[c.k];
        EXPECT_NEAR(s.position.x, c.x, 1e-4f) << c.k;
        EXPECT_NEAR(s.position.z, c.z, 1e-4f) << c.k;
        EXPECT_EQ(s.texture, c.texture) << c.k;
        EXPECT_NEAR(s.position.y, c.y, 1e-4f) << c.k;
        EXPECT_NEAR(s.speed, c.speed, 1e-5f) << c.k;
        EXPECT_NEAR(s.angle, c.angle, 1e-5f) << c.k;
        EXPECT_NEAR(s.spin, c.spin, 1e-4f) << c.k;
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

namespace {

TEST(FieldBatches, CornersAreTheTranslatedTurnedQuadAtTwiceTheDepth) {
    const SpriteCorners still = sprite_corners({2.0f, 3.0f, 4.0f, 1.0f}, 0.0f);
    const float expected[4][3] = {
        {1.5f, 2.5f, 8.0f}, {2.5f, 2.5f, 8.0f}, {2.5f, 3.5f, 8.0f}, {1.5f, 3.5f, 8.0f}};
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(still.corner[n].x, expected[n][0]) << n;
        EXPECT_FLOAT_EQ(still.corner[n].y, expected[n][1]) << n;
        EXPECT_FLOAT_EQ(still.corner[n].z, expected[n][2]) << n;
    }
    // A quarter turn counter-clockwise takes the lower left corner to the lower right.
    const SpriteCorners turned = sprite_corners({0.0f, 0.0f, 1.0f, 1.0f}, 90.0f);
    EXPECT_NEAR(turned.corner[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(turned.corner[0].y, -0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(turned.corner[0].z, 2.0f);
}

TEST(FieldBatches, ScreenBoxesCoverTheProjectedQuadAndDropWhatIsNotSeen) {
    // The field's view: from the origin along +z, 45 degrees high, 16:9, on a 640 x 360 viewport.
    const Matrix clip_from_world = perspective_matrix(45.0f, 16.0f / 9.0f, 0.1f, 5000.0f) *
                                   look_at_matrix({0, 0, 0, 1}, {0, 0, 10, 1}, {0, 1, 0, 1});
    const Viewport viewport{0, 0, 640, 360};
    // A sprite at depth 6 in the middle: 1 unit is 360 / (2 * 6 * tan 22.5 deg) = 72.4 pixels.
    const std::optional<ScreenBox> middle =
        sprite_screen_box(sprite_corners({0.0f, 0.0f, 3.0f, 1.0f}, 0.0f), clip_from_world, viewport);
    ASSERT_TRUE(middle);
    const float half = 36.2f + 1.0f;  // and the pixel's margin
    EXPECT_NEAR(middle->x0, 320 - half, 0.1f);
    EXPECT_NEAR(middle->x1, 320 + half, 0.1f);
    EXPECT_NEAR(middle->y0, 180 - half, 0.1f);
    EXPECT_NEAR(middle->y1, 180 + half, 0.1f);
    // World +x is the screen's left, seen from the origin looking along +z.
    const std::optional<ScreenBox> left =
        sprite_screen_box(sprite_corners({2.0f, 0.0f, 3.0f, 1.0f}, 0.0f), clip_from_world, viewport);
    ASSERT_TRUE(left);
    EXPECT_LT(left->x1, middle->x0 + 10);
    // Beyond the left edge, above the top, behind the eye: nothing to draw.
    EXPECT_FALSE(
        sprite_screen_box(sprite_corners({6.0f, 0.0f, 3.0f, 1.0f}, 0.0f), clip_from_world, viewport));
    EXPECT_FALSE(
        sprite_screen_box(sprite_corners({0.0f, 4.0f, 3.0f, 1.0f}, 0.0f), clip_from_world, viewport));
    EXPECT_FALSE(
        sprite_screen_box(sprite_corners({0.0f, 0.0f, -3.0f, 1.0f}, 0.0f), clip_from_world, viewport));
    // Just over the edge a corner still reaches in.
    EXPECT_TRUE(sprite_screen_box(sprite_corners({4.5f, 0.0f, 3.0f, 1.0f}, 0.0f), clip_from_world, viewport));
}

std::vector<std::size_t> flattened(const std::vector<SpriteBatch>& batches) {
    std::vector<std::size_t> order;
    for (const SpriteBatch& batch : batches)
        order.insert(order.end(), batch.sprites.begin(), batch.sprites.end());
    return order;
}

TEST(FieldBatches, OneBatchPerTextureUntilASpriteCoversAnotherTexturesSprite) {
    const ScreenBox a{0, 0, 10, 10}, b{20, 0, 30, 10}, c{40, 0, 50, 10}, over_a{5, 5, 15, 15};
    struct Case {
        const char* what;
        std::vector<std::size_t> textures;
        std::vector<std::optional<ScreenBox>> boxes;
        std::vector<std::pair<std::size_t, std::vector<std::size_t>>> batches;
    } cases[] = {
        {"apart: grouped by texture in order of first use",
         {0, 3, 0, 3},
         {a, b, c, ScreenBox{60, 0, 70, 10}},
         {{0, {0, 2}}, {3, {1, 3}}}},
        {"unseen sprites are left out", {0, 1, 2}, {a, std::nullopt, c}, {{0, {0}}, {2, {2}}}},
        {"over a sprite of another texture: after it",
         {0, 1, 0},
         {a, over_a, b},
         {{0, {0}}, {1, {1}}, {0, {2}}}},
        {"over a sprite of its own texture: the same batch, in order",
         {2, 2, 1},
         {a, over_a, c},
         {{2, {0, 1}}, {1, {2}}}},
    };
    for (const Case& c : cases) {
        const std::vector<SpriteBatch> batches = batch_sprites(c.textures, c.boxes);
        ASSERT_EQ(batches.size(), c.batches.size()) << c.what;
        for (std::size_t n = 0; n < batches.size(); ++n) {
            EXPECT_EQ(batches[n].texture, c.batches[n].first) << c.what << ", batch " << n;
            EXPECT_EQ(batches[n].sprites, c.batches[n].second) << c.what << ", batch " << n;
        }
    }
}

TEST(FieldBatches, OverlappingSpritesKeepTheListOrderAndEveryVisibleOneIsDrawnOnce) {
    CountingDraws draws;
    for (int round = 0; round < 20; ++round) {
        const std::size_t count = 300;
        std::vector<std::size_t> textures(count);
        std::vector<std::optional<ScreenBox>> boxes(count);
        for (std::size_t k = 0; k < count; ++k) {
            textures[k] = std::size_t(draws()) % FIELD_TEXTURES;
            if (draws() % 7 == 0) continue;  // out of sight
            const float x = float(draws() % 600), y = float(draws() % 300), size = float(2 + draws() % 40);
            boxes[k] = ScreenBox{x, y, x + size, y + size};
        }
        const std::vector<SpriteBatch> batches = batch_sprites(textures, boxes);
        for (const SpriteBatch& batch : batches)
            for (std::size_t k : batch.sprites) ASSERT_EQ(textures[k], batch.texture);
        const std::vector<std::size_t> order = flattened(batches);
        std::vector<std::size_t> place(count, count);
        for (std::size_t n = 0; n < order.size(); ++n) {
            ASSERT_EQ(place[order[n]], count) << "drawn twice: " << order[n];
            place[order[n]] = n;
        }
        std::size_t overlapping_pairs = 0;
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(place[i] == count, !boxes[i]) << i;
            for (std::size_t j = i + 1; j < count; ++j)
                if (boxes[i] && boxes[j] && boxes_overlap(*boxes[i], *boxes[j])) {
                    ++overlapping_pairs;
                    ASSERT_LT(place[i], place[j]) << i << " and " << j << " overlap";
                }
        }
        EXPECT_GT(overlapping_pairs, 50u);
        EXPECT_LT(batches.size(), order.size() / 2) << "hardly batched";
    }
}

}  // namespace
