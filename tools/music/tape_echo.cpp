/*
 * Runs two tape delays that feed each other. The input enters only the left tape. Each tape's
 * output is soft-clipped, scaled by the feedback and written into the other tape through a
 * high-pass and a low-pass, and both outputs are added to their own sides.
 */
#include "tape_echo.h"

#include <cmath>

#include "delay_line.h"
#include "dsp.h"

void TapeEcho::process(const std::vector<float>& input, StereoBuffer& out) const {
    const float delay = settings_.delay_seconds * SAMPLE_RATE;
    const float wow = settings_.wow_seconds * SAMPLE_RATE;
    // The capacity covers the longest read, delay plus the wow depth, with a few frames to spare.
    const size_t capacity = size_t(delay + wow) + 4;
    DelayLine left_tape(capacity), right_tape(capacity);
    OnePole left_low(settings_.low_cut_hz), right_low(settings_.low_cut_hz);
    OnePole left_high(settings_.high_cut_hz), right_high(settings_.high_cut_hz);
    for (size_t frame = 0; frame < input.size() && frame < out.frames(); ++frame) {
        // The wobble is opposite on the two sides: while the left delay lengthens, the right one
        // shortens by the same amount.
        const float wobble = wow * std::sin(TWO_PI * settings_.wow_hz * float(frame) / SAMPLE_RATE);
        const float left = left_tape.read(delay + wobble);
        const float right = right_tape.read(delay - wobble);
        // Each side feeds the other: the repeats bounce from left to right.
        left_tape.write(
            left_high.lowpass(left_low.highpass(input[frame] + settings_.feedback * soft_clip(right))));
        right_tape.write(right_high.lowpass(right_low.highpass(settings_.feedback * soft_clip(left))));
        out.left[frame] += left;
        out.right[frame] += right;
    }
}
