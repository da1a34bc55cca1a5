// The rasta bars' motion without a display: the camera's climb in and out with the caption's
// alpha, and the bars' places on their ellipse.
#include <gtest/gtest.h>

#include <cmath>

#include "bar_place.h"
#include "scenes/scene_rastabars/bars_motion.h"

namespace {

constexpr float START = 48.0f, END = 68.0f, REACH = 100.0f;

TEST(BarsEntryExit, ClimbsInOverFourBeatsHoldsThenRisesAway) {
    const struct {
        float beat, shift, alpha;
    } cases[] = {
        {48.0f, -100.0f, -9999.0f},  // first beat: far below, caption clamped to nothing
        {51.8f, -0.25f, 0.9375f},    // local 3.8: k = 0.05
        {50.0f, -25.0f, -624.0f},    // local 2: k = 0.5
        {52.0f, 0.0f, 1.0f},         // local 4 to 16: still and opaque
        {58.0f, 0.0f, 1.0f},        {64.0f, 0.0f, 1.0f},
        {66.0f, 25.0f, -624.0f},  // two beats before the end: rising above
        {67.99f, 99.5f, -9899.0f},
    };
    for (const auto& c : cases) {
        const BarsEntryExit e = bars_entry_exit(c.beat, START, END, REACH);
        EXPECT_NEAR(e.shift, c.shift, std::fabs(c.shift) * 1e-3f + 1e-4f) << "beat " << c.beat;
        EXPECT_NEAR(e.alpha, c.alpha, std::fabs(c.alpha) * 2e-3f + 1e-4f) << "beat " << c.beat;
    }
}

// The caption shows (alpha above 0) only from 3.6 beats in to 3.6 beats before the end.
TEST(BarsEntryExit, TheCaptionShowsOnlyOnceTheCameraIsWithinOneUnit) {
    EXPECT_LE(bars_entry_exit(51.59f, START, END, REACH).alpha, 0.0f);
    EXPECT_GT(bars_entry_exit(51.61f, START, END, REACH).alpha, 0.0f);
    EXPECT_GT(bars_entry_exit(64.39f, START, END, REACH).alpha, 0.0f);
    EXPECT_LE(bars_entry_exit(64.41f, START, END, REACH).alpha, 0.0f);
}

// Bar i of n at half local time h sits on the ellipse y = 25 sin m, z = 5 cos m in the plane x = 0,
// turned m radians about x, its phase m 1.5 / n ahead of the bar before it.
TEST(BarMatrix, PlacesEachBarOnTheEllipseTurnedByItsPhase) {
    const float pi = 3.14159265f;
    // Phase 0 in front, a quarter turn at the top, half a turn behind; bar 10 of 15 one radian
    // ahead of bar 0.
    const struct {
        int i;
        float h;
        Vector origin, up;
    } known[] = {
        {0, 0.0f, {0, 0, 5, 1}, {0, 1, 0, 0}},
        {0, pi / 2, {0, 25, 0, 1}, {0, 0, 1, 0}},
        {0, pi, {0, 0, -5, 1}, {0, -1, 0, 0}},
        {10, pi / 2 - 1, {0, 25, 0, 1}, {0, 0, 1, 0}},
    };
    for (const auto& c : known) {
        SCOPED_TRACE(testing::Message() << "bar " << c.i << " at " << c.h);
        const Matrix matrix = bar_matrix(c.i, 15, c.h, 5.0f);
        const Vector origin = matrix.transform_point(Vector{0, 0, 0, 1});
        const Vector up = matrix.transform_direction(Vector{0, 1, 0, 0});
        EXPECT_NEAR(origin.x, c.origin.x, 1e-4f);
        EXPECT_NEAR(origin.y, c.origin.y, 1e-4f);
        EXPECT_NEAR(origin.z, c.origin.z, 1e-4f);
        EXPECT_NEAR(up.x, c.up.x, 1e-5f);
        EXPECT_NEAR(up.y, c.up.y, 1e-5f);
        EXPECT_NEAR(up.z, c.up.z, 1e-5f);
    }
    // Every bar on the ellipse, turned by the phase its place shows, along x, and 0.1 radian ahead
    // of the one before.
    for (float h : {0.0f, 1.25f, 9.0f}) {
        float previous = 0.0f;
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(testing::Message() << "bar " << i << " at " << h);
            const BarPlace place = bar_place(bar_matrix(i, 15, h, 5.0f));
            EXPECT_NEAR(place.origin.x, 0.0f, 1e-5f);
            EXPECT_NEAR(place.ellipse, 1.0f, 1e-4f);
            EXPECT_NEAR(angle_between(place.turn, place.phase), 0.0f, 1e-4f);
            EXPECT_NEAR(place.axis.x, 1.0f, 1e-5f);
            if (i > 0) {
                EXPECT_NEAR(angle_between(place.phase, previous), 0.1f, 1e-4f);
            }
            previous = place.phase;
        }
    }
}

}  // namespace
