/*
 * Converts a float stereo buffer to interleaved 16-bit samples, left then right per frame, adding
 * triangular dither from a generator seeded by dither_seed before rounding, so the same buffer and
 * seed always give the same samples.
 */
#include "pcm.h"

#include <algorithm>
#include <cmath>

#include "random.h"

std::vector<int16_t> to_pcm16(const StereoBuffer& audio, uint32_t dither_seed) {
    Random random(dither_seed);
    std::vector<int16_t> pcm;
    pcm.reserve(2 * audio.frames());
    const auto quantize = [&](float sample) {
        // The sum of two uniform values in [-0.5, 0.5) of a step: triangular over +-1 step.
        const float dither = 0.5f * (random.bipolar() + random.bipolar());
        const float scaled = std::round(sample * 32767.0f + dither);
        // A sample of 1.0 maps to 32767; anything the input or the dither pushes past the 16-bit
        // range is clamped rather than wrapped.
        return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
    };
    for (size_t frame = 0; frame < audio.frames(); ++frame) {
        pcm.push_back(quantize(audio.left[frame]));
        pcm.push_back(quantize(audio.right[frame]));
    }
    return pcm;
}
