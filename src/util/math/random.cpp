#include "util/math/random.h"

#include <cstdlib>

int random_draw() {
    // The top bits: the generator's low bits are its weakest.
    constexpr int divisor = RAND_MAX / (RANDOM_DRAW_MAX + 1) + 1;
    return std::rand() / divisor;
}

float random_between(float a, float b, int draw) {
    return a + float(draw) / float(RANDOM_DRAW_MAX) * (b - a);
}

float random_between(float a, float b) { return random_between(a, b, random_draw()); }
