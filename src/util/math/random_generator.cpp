#include "util/math/random_generator.h"

void RandomGenerator::seed(uint32_t seed_value) {
    if (seed_value == 0) seed_value = 1;
    // glibc keeps the words signed: a seed of 2^31 or more starts the chain negative, and the
    // rounding towards zero of the division below then matters.
    int32_t word = int32_t(seed_value);
    state[0] = uint32_t(word);
    for (int i = 1; i < WORDS; ++i) {
        // 16807 * word mod 2^31 - 1 by Schrage's method, which never leaves 32 bits.
        const int32_t high = word / 127773;
        const int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) word += MAX;
        state[i] = uint32_t(word);
    }
    front = SEPARATION;
    rear = 0;
    // The first ten rounds of the state are thrown away; glibc's first number is r[344] >> 1.
    for (int i = 0; i < 10 * WORDS; ++i) next();
}

int32_t RandomGenerator::next() {
    // Unsigned: the sum wraps at 2^32, as glibc's does.
    state[front] += state[rear];
    const uint32_t word = state[front];
    front = front + 1 == WORDS ? 0 : front + 1;
    rear = rear + 1 == WORDS ? 0 : rear + 1;
    // The lowest bit is the weakest.
    return int32_t(word >> 1);
}
