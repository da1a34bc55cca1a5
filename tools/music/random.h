#pragma once
// A small seeded generator (xorshift32) for humanised velocities, noise and drift. Its sequence
// is fixed by the seed alone, so every run writes the same files.
#include <cstdint>

class Random {
public:
    explicit Random(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // Uniform in [-1, 1).
    float bipolar() { return float(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

    // Uniform integer in [low, high].
    int between(int low, int high) { return low + int(next() % uint32_t(high - low + 1)); }

private:
    uint32_t state_;
};
