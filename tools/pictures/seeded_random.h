#pragma once
// A tiny fixed random generator for the pictures: std distributions differ between library
// versions, this does not, so every build draws the same pictures.
#include <cstdint>

namespace pictures {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed) {}
    // The next number in [0, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 4294967296.0;
    }

private:
    std::uint32_t state_;
};

}  // namespace pictures
