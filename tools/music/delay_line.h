#pragma once
// A circular delay line read at whole or fractional delays (linear interpolation).
#include <cstddef>
#include <vector>

class DelayLine {
public:
    // Holds at least `max_delay` samples of history.
    explicit DelayLine(size_t max_delay) {
        size_t size = 1;
        while (size < max_delay + 2) size <<= 1;
        buffer_.assign(size, 0.0f);
        mask_ = size - 1;
    }

    void write(float x) {
        buffer_[position_] = x;
        position_ = (position_ + 1) & mask_;
    }

    // The sample written `delay` writes ago (1 = the latest).
    float read(size_t delay) const { return buffer_[(position_ - delay) & mask_]; }

    float read(float delay) const {
        const size_t whole = size_t(delay);
        const float fraction = delay - float(whole);
        return read(whole) + fraction * (read(whole + 1) - read(whole));
    }

private:
    std::vector<float> buffer_;
    size_t mask_ = 0;
    size_t position_ = 0;
};
