// The rasta bars' motion without a display: the camera's climb in and out with the caption's
// alpha, and the bars' places on their ellipse.
#include <gtest/gtest.h>

#include <cmath>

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

// Bar i at phase m sits at (0, sin m * 25, cos m * 5), turned m radians about x; neighbours are
// 0.1 radian apart.
TEST(BarMatrix, PlacesEachBarOnTheEllipseTurnedByItsPhase) {
    for (int i : {0, 1, 7, 14})
        for (float h : {0.0f, 1.25f, 9.0f}) {
            const float m = float(i) * 1.5f / 15.0f + h;
            const Matrix matrix = bar_matrix(i, 15, h, 5.0f);
            const Vector origin = matrix.transform_point(Vector{0, 0, 0, 1});
            EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
            EXPECT_NEAR(origin.y, std::sin(m) * 25.0f, 1e-4f) << i << " " << h;
            EXPECT_NEAR(origin.z, std::cos(m) * 5.0f, 1e-4f) << i << " " << h;
            // The bar's own y axis turned by m about x: (0, cos m, sin m).
            const Vector up = matrix.transform_direction(Vector{0, 1, 0, 0});
            EXPECT_NEAR(up.x, 0.0f, 1e-5f);
            EXPECT_NEAR(up.y, std::cos(m), 1e-4f);
            EXPECT_NEAR(up.z, std::sin(m), 1e-4f);
            // Its axis stays along x.
            const Vector axis = matrix.transform_direction(Vector{1, 0, 0, 0});
            EXPECT_NEAR(axis.x, 1.0f, 1e-5f);
        }
}

}  // namespace
