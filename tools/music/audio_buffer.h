#pragma once
// Audio as the renderer holds it: 32-bit float frames at 44.1 kHz, full scale at +-1.
#include <cstddef>
#include <vector>

constexpr int SAMPLE_RATE = 44100;

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer() = default;
    explicit StereoBuffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}

    size_t frames() const { return left.size(); }
};

inline size_t seconds_to_frames(double seconds) {
    return seconds <= 0 ? 0 : size_t(seconds * SAMPLE_RATE + 0.5);
}
