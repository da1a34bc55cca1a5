#pragma once
// A random-number generator that draws, for every seed, the numbers glibc's `rand` gives after
// `srand` with that seed: its default additive feedback generator over 31 words of state. The
// show's pictures were made with that sequence; owning a copy of it keeps them, while nothing else
// in the process (a driver, a library, another thread calling `rand`) can move the show's numbers.
//
// Plain state and no lock: one generator belongs to one thread.
#include <array>
#include <cstdint>

class RandomGenerator {
public:
    static constexpr int32_t MAX = 2147483647;  // glibc's RAND_MAX

    // Unseeded, it draws as seeded with 1, as `rand` does before any `srand`.
    RandomGenerator() { seed(1); }
    explicit RandomGenerator(uint32_t seed_value) { seed(seed_value); }

    // Starts the sequence of that seed again; seed 0 is taken as 1, as glibc takes it.
    void seed(uint32_t seed_value);
    // The next number of the sequence, 0..MAX.
    int32_t next();

private:
    static constexpr int WORDS = 31;
    static constexpr int SEPARATION = 3;  // r[i] = r[i - 31] + r[i - 3]

    // The last 31 words of the sequence r; `front` is where the next word goes (it holds
    // r[i - 31]) and `rear` holds r[i - 3].
    std::array<uint32_t, WORDS> state{};
    int front = SEPARATION, rear = 0;
};
