#include "util/timer/timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(Timer, FramesAreClippedAndAveragedOverFive) {
    timer_init();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    timer_tick();  // the first frame measures the time since timer_init, clipped
    EXPECT_FLOAT_EQ(average_frame_time(), (0.25f + 4 * 0.0001f) * 0.2f);
    EXPECT_GE(timer_now(), 0.3f);

    // Five more frames replace the whole history with their own durations.
    float sum = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        const float before = timer_now();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        timer_tick();
        sum += timer_now() - before;
    }
    EXPECT_NEAR(average_frame_time(), sum / 5, 0.002);
    EXPECT_GE(average_frame_time(), 0.02f);
}

TEST(Timer, TwoTicksNeverMeasureZero) {
    timer_init();
    for (int i = 0; i < 1000; ++i) timer_tick();
    EXPECT_GT(average_frame_time(), 0.0f);
}

}  // namespace
