// The heap of balls without a display: the block they start in, the drift a reset draws, a
// collision and its damping, the floor's bounce, the heap's invariants over many frames and the
// order the screens are refreshed in.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scene_ballscreens/ball_physics.h"
#include "util/math/random.h"

namespace {

constexpr BallWorld SHOW{9.81f, 0.8f, 1.0f, 2000.0f};
constexpr BallWorld WEIGHTLESS{0.0f, 0.8f, 1.0f, 2000.0f};

Balls balls_of(size_t n) {
    Balls b;
    b.positions.assign(n, Vector{});
    b.velocities.assign(n, Vector{});
    b.hit_flags.assign(n, false);
    return b;
}

TEST(BallStartPosition, A4x4x4BlockCentredOverTheOriginLiftedFromItsLowestLayer) {
    const Vector first = ball_start_position(0, 9.81f);
    EXPECT_FLOAT_EQ(first.x, -3.75f);
    EXPECT_FLOAT_EQ(first.y, 12.31f);
    EXPECT_FLOAT_EQ(first.z, -3.75f);
    const Vector row = ball_start_position(6, 0.0f);  // column 2, row 1, layer 0
    EXPECT_FLOAT_EQ(row.x, 1.25f);
    EXPECT_FLOAT_EQ(row.y, 2.5f);
    EXPECT_FLOAT_EQ(row.z, -1.25f);
    const Vector last = ball_start_position(63, 0.0f);
    EXPECT_FLOAT_EQ(last.x, 3.75f);
    EXPECT_FLOAT_EQ(last.y, 10.0f);
    EXPECT_FLOAT_EQ(last.z, 3.75f);
}

TEST(ResetBalls, EveryBallInTheBlockWithADriftOfAHundredthPlusTheThrow) {
    Balls b = balls_of(64);
    b.hit_flags.assign(64, true);
    show_random().seed(7);
    reset_balls(b, 19.62f, 0.0f);
    for (unsigned i = 0; i < 64; ++i) {
        const Vector start = ball_start_position(i, 0.0f);
        EXPECT_FLOAT_EQ(b.positions[i].y, start.y) << i;
        EXPECT_FLOAT_EQ(b.positions[i].x, start.x) << i;
        Vector drift = b.velocities[i];
        drift.y -= 19.62f;
        EXPECT_NEAR(length(drift), 0.01f, 1e-5f) << i;
        EXPECT_FALSE(b.hit_flags[i]) << i;
    }
    // The drift comes from the show's generator: the same seed gives the same heap.
    Balls again = balls_of(64);
    show_random().seed(7);
    reset_balls(again, 19.62f, 0.0f);
    EXPECT_FLOAT_EQ(again.velocities[17].x, b.velocities[17].x);
    EXPECT_NE(b.velocities[0].x, b.velocities[1].x);
}

// Two balls high above the floor, touching along x: approaching, their speeds along the line are
// exchanged and then damped; moving apart, they are left alone.
TEST(UpdateBalls, ApproachingBallsExchangeTheirSpeedsAndAreDampedMovingApartTheyAreNot) {
    Balls b = balls_of(2);
    b.positions = {Vector{0, 100, 0, 1}, Vector{1.5f, 100, 0, 1}};
    b.velocities = {Vector{3, 1, 0, 1}, Vector{-3, 0, 0, 1}};
    update_balls(b, 0.0f, WEIGHTLESS);
    EXPECT_TRUE(b.hit_flags[0] && b.hit_flags[1]);
    EXPECT_FLOAT_EQ(b.velocities[0].x, -3 * 0.8f);
    EXPECT_FLOAT_EQ(b.velocities[1].x, 3 * 0.8f);
    EXPECT_FLOAT_EQ(b.velocities[0].y, 1 * 0.8f);  // across the line: kept, damped

    Balls apart = balls_of(2);
    apart.positions = {Vector{0, 100, 0, 1}, Vector{1.5f, 100, 0, 1}};
    apart.velocities = {Vector{-3, 0, 0, 1}, Vector{3, 0, 0, 1}};
    update_balls(apart, 0.0f, WEIGHTLESS);
    EXPECT_FALSE(apart.hit_flags[0] || apart.hit_flags[1]);
    EXPECT_FLOAT_EQ(apart.velocities[0].x, -3);
    EXPECT_FLOAT_EQ(apart.velocities[1].x, 3);
}

// A ball reaching the floor turns upwards, is carried 1.1 steps with gravity's share given back,
// and is damped; one in the air just falls.
TEST(UpdateBalls, TheFloorTurnsAFallingBallUpCarriesItAndDampsIt) {
    Balls b = balls_of(2);
    b.positions = {Vector{0, 1.5f, 0, 1}, Vector{50, 30, 0, 1}};
    b.velocities = {Vector{0, -10, 0, 1}, Vector{0, -10, 0, 1}};
    update_balls(b, 0.1f, SHOW);
    // vy = -10.981, y = 0.4019 -> vy = 10.981; y += 1.1 * 0.1 * (10.981 + 9.81); vy *= 0.8.
    EXPECT_TRUE(b.hit_flags[0]);
    EXPECT_NEAR(b.positions[0].y, 0.4019f + 0.11f * 20.791f, 1e-4f);
    EXPECT_NEAR(b.velocities[0].y, 10.981f * 0.8f, 1e-4f);
    EXPECT_FALSE(b.hit_flags[1]);
    EXPECT_NEAR(b.positions[1].y, 30 - 1.0981f, 1e-4f);
    EXPECT_NEAR(b.velocities[1].y, -10.981f, 1e-4f);
}

// A dropped heap over many frames of a show's pace: no ball's centre ever goes below the floor and
// the heap never gains energy over what it was dropped with.
TEST(UpdateBalls, ADroppedHeapStaysAboveTheFloorAndGainsNoEnergy) {
    Balls b = balls_of(64);
    show_random().seed(3);
    reset_balls(b, -2 * SHOW.gravity, SHOW.gravity);
    const auto energy = [&] {
        float e = 0;
        for (size_t i = 0; i < 64; ++i)
            e += 0.5f * dot(b.velocities[i], b.velocities[i]) + SHOW.gravity * b.positions[i].y;
        return e;
    };
    const float dropped = energy();
    float lowest = 1e9f, most = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        update_balls(b, 0.08f, SHOW);
        for (const Vector& p : b.positions) lowest = std::min(lowest, p.y);
        most = std::max(most, energy());
    }
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LE(most, dropped);
    EXPECT_LT(energy(), dropped * 0.5f);  // and it settles
}

TEST(RefreshedScreen, OneScreenPerBeatFiveApartRoundTheTwelve) {
    EXPECT_EQ(refreshed_screen(36.5f), 0u);
    EXPECT_EQ(refreshed_screen(37.0f), 5u);
    EXPECT_EQ(refreshed_screen(47.0f), 7u);
    const unsigned order[] = {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(refreshed_screen(36.0f + float(k) + 0.9f), order[k]) << k;
}

}  // namespace
