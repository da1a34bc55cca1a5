#include "util/timer/timer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "fake_clock.h"

namespace {

constexpr uint64_t MS = 1000000;  // fake clock counts per millisecond

TEST(Timer, FramesAreClippedAndAveragedOverFive) {
    FakeClock clock;
    timer_init();
    clock.advance(300 * MS);
    timer_tick();  // the first frame measures the time since timer_init, clipped
    EXPECT_FLOAT_EQ(average_frame_time(), (0.25f + 4 * 0.0001f) * 0.2f);
    EXPECT_FLOAT_EQ(timer_now(), 0.3f);

    // Five more frames replace the whole history with their own durations.
    for (uint64_t frame_ms : {10, 20, 30, 40, 50}) {
        clock.advance(frame_ms * MS);
        timer_tick();
    }
    EXPECT_NEAR(average_frame_time(), 0.030f, 1e-6f);
}

TEST(Timer, TwoTicksNeverMeasureZero) {
    FakeClock clock;
    clock.move_every(1, MS);  // a new value on every reading, whatever the last tick saw
    timer_init();
    timer_tick();

    // Each value is now read four times: every tick sees the time of the tick before three more
    // times and must read on until the clock has moved.
    clock.move_every(4, 2 * MS);
    const int reads_before = clock.reads();
    for (int i = 0; i < 5; ++i) timer_tick();
    EXPECT_EQ(clock.reads() - reads_before, 5 * 4);
    EXPECT_NEAR(average_frame_time(), 0.002f, 1e-6f);  // five frames of one step each
}

}  // namespace
