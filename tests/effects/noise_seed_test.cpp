// The noise's pattern number comes from the time's bit pattern through the show's generator.
#include "effects/noise/noise_seed.h"

#include <gtest/gtest.h>

#include "util/math/random.h"

namespace {

using Effects::noise_time_uniform;

TEST(NoiseTimeUniform, IsTheFirstNumberAfterSeedingWithTheBitPattern) {
    const struct {
        float time;
        unsigned bits;
    } cases[] = {{2.5f, 0x40200000u}, {-3.0f, 0xC0400000u}, {0.0f, 0u}, {-0.0f, 0x80000000u}};
    for (const auto& c : cases) {
        const float expected = float(RandomGenerator(c.bits).next()) * 100.0f + 100.0f;
        show_random().seed(12345);  // whatever was seeded before plays no part
        EXPECT_EQ(noise_time_uniform(c.time), expected) << c.time;
    }
    // glibc's first number for the seed 0x40200000, in single precision.
    EXPECT_EQ(noise_time_uniform(2.5f), float(1903749326) * 100.0f + 100.0f);
    // And the show's generator goes on from that seed.
    RandomGenerator reference(0x40200000u);
    reference.next();
    const int second = reference.next();
    show_random().seed(777);
    noise_time_uniform(2.5f);
    EXPECT_EQ(show_random().next(), second);
}

TEST(NoiseTimeUniform, EqualTimesAgreeAndNeighbouringTimesDiffer) {
    EXPECT_EQ(noise_time_uniform(117.25f), noise_time_uniform(117.25f));
    // Adjacent floats, and zero against minus zero (equal values, different bits).
    EXPECT_NE(noise_time_uniform(1.0f), noise_time_uniform(1.0000001f));
    EXPECT_NE(noise_time_uniform(0.0f), noise_time_uniform(-0.0f));
}

}  // namespace
