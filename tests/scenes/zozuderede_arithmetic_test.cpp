// The hopping floor's physics without a display: the clamped step, a cube's fall and its bounce
// off the floor, the impulse round a cell, the notes' cells and the look-at's swing.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scene_zozuderede/hops.h"

namespace {

constexpr HopPhysics FLOOR{50.0f, 1.0f, 0.5f};

TEST(HopStep, ClampedToATenthOfABeatAndNeverNegative) {
    EXPECT_FLOAT_EQ(hop_step(0.5f), 0.1f);
    EXPECT_FLOAT_EQ(hop_step(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(hop_step(0.04f), 0.04f);
    EXPECT_FLOAT_EQ(hop_step(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(hop_step(-0.3f), 0.0f);
}

// In the air: gravity takes its share of the speed first, then the cube moves with the new speed.
TEST(HopCube, InTheAirFallsUnderGravity) {
    Vector p{1, 10, -2, 1}, v{0.5f, 3, 0, 1};
    hop_cube(p, v, 0.1f, FLOOR);
    EXPECT_FLOAT_EQ(v.y, 3 - 5);
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 10 + 0.1f * -2);
    EXPECT_FLOAT_EQ(p.x, 1.05f);
    EXPECT_FLOAT_EQ(p.z, -2);
}

// Reaching the floor: the speed turns upwards, carries the cube once more, and is then halved.
TEST(HopCube, OnTheFloorBouncesUpCarriesOnceMoreAndIsDamped) {
    Vector p{0, 1.2f, 0, 1}, v{0, -5, 0, 1};
    hop_cube(p, v, 0.1f, FLOOR);
    // v = -10, p = 0.2 (below 1): v = 10, p = 1.2, v = 5.
    EXPECT_FLOAT_EQ(v.y, 5);
    EXPECT_FLOAT_EQ(p.y, 1.2f);
    // Exactly at the floor height counts as touching it.
    Vector q{0, 1.5f, 0, 1}, w{0, -5, 0, 1};
    hop_cube(q, w, 0.1f, HopPhysics{0.0f, 1.0f, 0.5f});
    EXPECT_FLOAT_EQ(w.y, 2.5f);
}

// A cube started as the scene starts it (at 0 with 12.5 up) never ends a step below the floor's
// rebound and its hops grow no higher over many frames.
TEST(HopCube, RepeatedStepsKeepTheCubeOffTheGroundAndTheHopsShrinking) {
    Vector p{0, 0, 0, 1}, v{0, 12.5f, 0, 1};
    float highest_late = 0;
    for (int frame = 0; frame < 400; ++frame) {
        hop_cube(p, v, 0.1f, FLOOR);
        if (frame >= 200) highest_late = std::max(highest_late, p.y);
    }
    EXPECT_LT(highest_late, 1.5f);
    EXPECT_GT(p.y, 0.5f);
}

TEST(BounceSpeed, FullAtTheCentreFallingOffWithGridDistance) {
    const struct {
        unsigned column, row;
        float speed;
    } cases[] = {
        {4, 4, 25.0f},                      // the centre
        {0, 0, 25.0f / 2.2f},               // distance 8: about 11.36
        {5, 4, 25.0f / 1.15f},              // next to it
        {15, 8, 25.0f / (15 * 0.15f + 1)},  // the far corner: 11 + 4
    };
    for (const auto& c : cases)
        EXPECT_NEAR(bounce_speed(c.column, c.row, 4, 4, 50.0f), c.speed, 1e-4f) << c.column << "," << c.row;
    EXPECT_NEAR(bounce_speed(0, 0, 4, 4, 50.0f), 11.3636f, 1e-3f);
}

TEST(BounceCentre, FirstNoteLeftSecondAndFourthRightOthersNone) {
    const auto left = bounce_centre(0, 16, 9);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->first, 4u);
    EXPECT_EQ(left->second, 4u);
    for (size_t note : {1u, 3u}) {
        const auto right = bounce_centre(note, 16, 9);
        ASSERT_TRUE(right.has_value()) << note;
        EXPECT_EQ(right->first, 12u);
        EXPECT_EQ(right->second, 4u);
    }
    for (size_t note : {2u, 4u, 5u, 40u}) EXPECT_FALSE(bounce_centre(note, 16, 9).has_value()) << note;
}

TEST(FloorEntryShift, PushedAsideOverTheFirstAndLastFourBeats) {
    const struct {
        float beat, shift;
    } cases[] = {
        {64.0f, -375.0f}, {66.0f, -93.75f},  {68.0f, 0.0f},          {90.0f, 0.0f},
        {112.0f, 0.0f},   {114.0f, -93.75f}, {115.999f, -374.8125f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(floor_entry_shift(c.beat, 64.0f, 116.0f), c.shift, 0.05f) << "beat " << c.beat;
}

}  // namespace
