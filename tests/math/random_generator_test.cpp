// The show's generator draws glibc's rand() sequence for every seed: against numbers written down
// from glibc once, and against the C library's generator of this process over long runs.
#include "util/math/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

uint32_t bits_of(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(RandomGenerator, DrawsTheNumbersGlibcDrawsForASeed) {
    const struct {
        uint32_t seed;
        std::vector<int32_t> first;
    } cases[] = {
        {1u, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335, 719885386, 1649760492}},
        {0u, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335, 719885386, 1649760492}},
        {2024u, {742133555, 1180362363, 1165600424, 1892020700, 978625329, 1995647964, 397347510, 230079146}},
        // 2.5f: a float's bit pattern, as the noise seeds it.
        {0x40200000u,
         {1903749326, 25061425, 1254169635, 678052223, 789247332, 989629215, 235197180, 840569924}},
        // Seeds of 2^31 and up start glibc's chain from a negative word.
        {0x80000000u,
         {1336741213, 1210407648, 1447044896, 337392383, 82502902, 538660432, 1313908778, 370221063}},
        {0xFFFFFFFFu,
         {254925627, 1205188300, 366127624, 1401405153, 76053476, 1604170158, 1302235366, 362229243}},
    };
    for (const auto& c : cases) {
        RandomGenerator generator(c.seed);
        for (std::size_t n = 0; n < c.first.size(); ++n)
            EXPECT_EQ(generator.next(), c.first[n]) << c.seed << " #" << n;
    }
    // Unseeded as seeded with 1; far into that sequence still glibc's.
    RandomGenerator unseeded;
    EXPECT_EQ(unseeded.next(), 1804289383);
    for (int n = 1; n < 99999; ++n) unseeded.next();
    EXPECT_EQ(unseeded.next(), 660658275);
}

#ifdef __GLIBC__
TEST(RandomGenerator, DrawsTheCLibrarysSequenceForEverySeed) {
    // Small seeds and the seeding chain's constants; around 2^31 and above, where glibc's words
    // start negative; float bit patterns, as the noise seeds it.
    const uint32_t small[] = {0u, 1u, 2u, 7u, 12345u, 127773u, 16807u};
    const uint32_t large[] = {0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xDEADBEEFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
    const float times[] = {2.5f, -3.0f, -0.0f, 117.25f, 1.0000001f, 211.99f};
    std::vector<uint32_t> seeds(std::begin(small), std::end(small));
    seeds.insert(seeds.end(), std::begin(large), std::end(large));
    for (float time : times) seeds.push_back(bits_of(time));
    // One generator reseeded from case to case: a seed starts its sequence afresh whatever was
    // drawn before.
    RandomGenerator generator(99);
    for (int n = 0; n < 17; ++n) generator.next();
    for (uint32_t seed : seeds) {
        generator.seed(seed);
        std::srand(seed);
        for (int n = 0; n < 50000; ++n) {
            const int expected = std::rand();
            ASSERT_EQ(generator.next(), expected) << "seed " << seed << ", draw " << n;
        }
    }
}
#endif

}  // namespace
