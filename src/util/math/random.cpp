/*
 * Keeps the show's one generator as a function-local static, made on first use, and narrows its
 * 31-bit numbers to 15-bit draws that random_between maps linearly onto a..b.
 */
#include "util/math/random.h"

RandomGenerator& show_random() {
    static RandomGenerator generator;
    return generator;
}

int random_draw() {
    // The top bits: the generator's low bits are its weakest.
    constexpr int divisor = (RandomGenerator::MAX / (RANDOM_DRAW_MAX + 1)) + 1;
    static_assert(divisor == 1 << 16, "31 bits narrowed to 15");
    // The largest number, 2147483647, divided by 65536 gives 32767, so no draw exceeds
    // RANDOM_DRAW_MAX.
    return show_random().next() / divisor;
}

float random_between(float a, float b, int draw) {
    return a + float(draw) / float(RANDOM_DRAW_MAX) * (b - a);
}

float random_between(float a, float b) { return random_between(a, b, random_draw()); }
