/*
 * Checks the platform clock in three ways. The high-resolution counter never goes backward and,
 * across a 50 ms sleep, agrees with the millisecond tick count. A source installed with
 * set_clock_source, here a FakeClock, supplies every reading until it is cleared. local_time gives
 * the same wall-clock instant the C library gives.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "fake_clock.h"

namespace {

TEST(Clock, CounterIsMonotonicAndAgreesWithTheTickCount) {
    // A frequency of 1000000000 makes one counter unit a nanosecond, so 50 ms is 50000000 units.
    EXPECT_EQ(platform::performance_frequency(), 1000000000u);
    const uint64_t counter_start = platform::performance_counter();
    const uint32_t ticks_start = platform::tick_count();
    uint64_t previous = counter_start;
    for (int i = 0; i < 10000; ++i) {
        const uint64_t now = platform::performance_counter();
        ASSERT_GE(now, previous);
        previous = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Converts counter units to milliseconds: 50000000 units * 1000 / 1000000000 = 50.0.
    const double counter_ms = double(platform::performance_counter() - counter_start) * 1000.0 /
                              double(platform::performance_frequency());
    const uint32_t ticks_ms = platform::tick_count() - ticks_start;  // unsigned difference survives the wrap
    EXPECT_GE(counter_ms, 50.0);
    EXPECT_NEAR(double(ticks_ms), counter_ms, 2.0);
}

TEST(Clock, ASourceSetTakesOverTheReadingsUntilCleared) {
    FakeClock fake;  // sets itself as the source
    // The fake starts at 1000000000, so advancing it by 2500000000 reads 3500000000, and the tick
    // count is that in milliseconds, 3500.
    fake.advance(2500000000u);
    EXPECT_EQ(platform::performance_counter(), 3500000000u);
    EXPECT_EQ(platform::tick_count(), 3500u);
    // From here the counter moves 7 units on every second reading, so the next read still sees
    // 3500000000 and the one after it 3500000007.
    fake.move_every(2, 7u);
    EXPECT_EQ(platform::performance_counter(), 3500000000u);  // the value's second reading
    EXPECT_EQ(platform::performance_counter(), 3500000007u);
    // tick_count reads the source too, so the count is the three counter readings plus the tick
    // reading.
    EXPECT_EQ(fake.reads(), 4);

    // Cleared while the fake lives on: readings come from the monotonic clock and move with it.
    platform::set_clock_source(nullptr);
    const uint64_t first = platform::performance_counter();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(platform::performance_counter() - first, 5000000u);
    // The fake's read count stays at 4, so the cleared source is no longer consulted.
    EXPECT_EQ(fake.reads(), 4);
}

TEST(Clock, LocalTimeMatchesTheCLibrary) {
    const time_t before = time(nullptr);
    const platform::LocalTime now = platform::local_time();
    const time_t after = time(nullptr);
    tm fields{};
    fields.tm_year = now.year - 1900;
    fields.tm_mon = now.month - 1;
    fields.tm_mday = now.day;
    fields.tm_hour = now.hour;
    fields.tm_min = now.minute;
    fields.tm_sec = now.second;
    // -1 lets mktime work out daylight saving itself instead of assuming it is on or off.
    fields.tm_isdst = -1;
    const time_t shown = mktime(&fields);
    // The rebuilt instant must fall between the two time() calls that bracket local_time.
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, after);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

}  // namespace
