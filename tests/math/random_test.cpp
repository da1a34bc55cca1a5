// The show's random numbers: draws narrowed to 0..32767 from the show's own generator, untouched
// by the C library's, and random(a, b) spread over them.
#include "util/math/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

TEST(Random, BetweenSpansItsRangeOverTheDraws) {
    const struct {
        float a, b;
        int draw;
        float expected;
    } cases[] = {
        {-2.0f, 2.0f, 0, -2.0f},
        {-2.0f, 2.0f, 32767, 2.0f},
        {0.5f, 5.0f, 32767, 5.0f},
        {10.0f, 50.0f, 8192, 10.0f + 8192.0f / 32767.0f * 40.0f},
        {0.0f, 6.2831855f, 16384, 16384.0f / 32767.0f * 6.2831855f},
        {3.0f, 3.0f, 12345, 3.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(random_between(c.a, c.b, c.draw), c.expected)
            << c.a << ".." << c.b << " at " << c.draw;
    // Single precision throughout: the sum is formed in float.
    EXPECT_EQ(random_between(-102.6f, 102.6f, 1), -102.6f + float(1) / 32767.0f * (102.6f - -102.6f));
}

TEST(Random, DrawsStayWithin15BitsAndFollowTheSeed) {
    show_random().seed(2024);
    int lowest = RANDOM_DRAW_MAX, highest = 0;
    for (int n = 0; n < 20000; ++n) {
        const int draw = random_draw();
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, RANDOM_DRAW_MAX);
        lowest = std::min(lowest, draw);
        highest = std::max(highest, draw);
    }
    // The whole range is reached: nothing is cut to a part of it.
    EXPECT_LT(lowest, 100);
    EXPECT_GT(highest, RANDOM_DRAW_MAX - 100);

    // The same seed gives the same draws, one number each, its top 15 bits of 31: glibc's first
    // two numbers after srand(7) are 1045618677 and 1863967299.
    show_random().seed(7);
    const int first = random_draw(), second = random_draw();
    EXPECT_EQ(first, 1045618677 >> 16);
    EXPECT_EQ(second, 1863967299 >> 16);

    show_random().seed(7);
    EXPECT_FLOAT_EQ(random_between(-1.0f, 1.0f), random_between(-1.0f, 1.0f, first));
}

// The draws of a seed, as a generator of their own gives them.
std::vector<int> draws_of(uint32_t seed, int count) {
    RandomGenerator generator(seed);
    std::vector<int> draws;
    for (int n = 0; n < count; ++n) draws.push_back(generator.next() >> 16);
    return draws;
}

TEST(Random, TheCLibrarysGeneratorCalledBetweenDrawsLeavesThemAlone) {
    const std::vector<int> expected = draws_of(31337, 200);
    show_random().seed(31337);
    std::srand(5);
    std::vector<int> draws;
    for (int n = 0; n < 200; ++n) {
        draws.push_back(random_draw());
        std::srand(unsigned(n));
        std::rand();
    }
    EXPECT_EQ(draws, expected);
}

TEST(Random, AnotherThreadUsingTheCLibrarysGeneratorLeavesTheDrawsAlone) {
    std::atomic<bool> done{false};
    std::atomic<long> calls{0};
    std::thread other([&] {
        for (unsigned n = 0; !done; ++n) {
            std::srand(n);
            std::rand();
            ++calls;
        }
    });
    RandomGenerator reference(4242);
    show_random().seed(4242);
    // Drawing goes on until the other thread has reseeded many times meanwhile, however the two
    // threads are scheduled.
    const long before = calls;
    long drawn = 0, differing = 0;
    for (; drawn < 100000 || calls - before < 10000; ++drawn)
        differing += random_draw() != reference.next() >> 16;
    done = true;
    other.join();
    EXPECT_EQ(differing, 0) << "of " << drawn;
}

}  // namespace
