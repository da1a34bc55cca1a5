// The noise's pattern number comes from the time's bit pattern through the show's generator.
#include "effects/noise/noise_seed.h"

#include <gtest/gtest.h>

#include "util/math/random.h"

namespace {

using Effects::noise_time_uniform;

TEST(NoiseTimeUniform, IsTheFirstNumberAfterSeedingWithTheBitPattern) {
    // glibc's first `rand` after `srand` with each bit pattern (0 seeds as 1).
    const struct {
        float time;
        int first;
    } cases[] = {{2.5f, 1903749326},    // 0x40200000
                 {-3.0f, 553073872},    // 0xC0400000
                 {0.0f, 1804289383},    // 0
                 {-0.0f, 1336741213}};  // 0x80000000
    for (const auto& c : cases) {
        show_random().seed(12345);  // whatever was seeded before plays no part
        EXPECT_EQ(noise_time_uniform(c.time), float(c.first) * 100.0f + 100.0f) << c.time;
    }
    // And the show's generator goes on from that seed: glibc's second number for 0x40200000.
    show_random().seed(777);
    noise_time_uniform(2.5f);
    EXPECT_EQ(show_random().next(), 25061425);
}

TEST(NoiseTimeUniform, EqualTimesAgreeAndNeighbouringTimesDiffer) {
    EXPECT_EQ(noise_time_uniform(117.25f), noise_time_uniform(117.25f));
    // Adjacent floats, and zero against minus zero (equal values, different bits).
    EXPECT_NE(noise_time_uniform(1.0f), noise_time_uniform(1.0000001f));
    EXPECT_NE(noise_time_uniform(0.0f), noise_time_uniform(-0.0f));
}

}  // namespace
