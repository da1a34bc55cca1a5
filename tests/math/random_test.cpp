// The show's random numbers: draws narrowed to 0..32767 from the C library's generator, and
// random(a, b) spread over them.
#include "util/math/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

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
    std::srand(2024);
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

    // The same seed gives the same draws, one rand() each, its top 15 bits.
    std::srand(7);
    const int first = random_draw(), second = random_draw();
    std::srand(7);
    const int scale = RAND_MAX / (RANDOM_DRAW_MAX + 1) + 1;
    EXPECT_EQ(first, std::rand() / scale);
    EXPECT_EQ(second, std::rand() / scale);
    if (RAND_MAX == INT_MAX) {
        EXPECT_EQ(scale, 1 << 16);
    }

    std::srand(7);
    EXPECT_FLOAT_EQ(random_between(-1.0f, 1.0f), random_between(-1.0f, 1.0f, first));
}

}  // namespace
