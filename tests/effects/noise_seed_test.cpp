// The noise's pattern number comes from the time's bit pattern through the C library's generator.
#include "effects/noise/noise_seed.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Effects::noise_time_uniform;

TEST(NoiseTimeUniform, IsTheFirstNumberAfterSeedingWithTheBitPattern) {
    const struct {
        float time;
        unsigned bits;
    } cases[] = {{2.5f, 0x40200000u}, {-3.0f, 0xC0400000u}, {0.0f, 0u}, {-0.0f, 0x80000000u}};
    for (const auto& c : cases) {
        std::srand(c.bits);
        const float expected = float(std::rand()) * 100.0f + 100.0f;
        std::srand(12345);  // whatever was seeded before plays no part
        EXPECT_EQ(noise_time_uniform(c.time), expected) << c.time;
    }
    // And rand goes on from that seed.
    std::srand(0x40200000u);
    std::rand();
    const int second = std::rand();
    noise_time_uniform(2.5f);
    EXPECT_EQ(std::rand(), second);
}

TEST(NoiseTimeUniform, EqualTimesAgreeAndNeighbouringTimesDiffer) {
    EXPECT_EQ(noise_time_uniform(117.25f), noise_time_uniform(117.25f));
    // Adjacent floats, and zero against minus zero (equal values, different bits).
    EXPECT_NE(noise_time_uniform(1.0f), noise_time_uniform(1.0000001f));
    EXPECT_NE(noise_time_uniform(0.0f), noise_time_uniform(-0.0f));
}

}  // namespace
