#pragma once
// The dub echo: a ping-pong tape delay whose repeats lose their lows and highs, saturate a
// little and waver with the tape's wow.
#include <vector>

#include "audio_buffer.h"

struct TapeEchoSettings {
    float delay_seconds;  // from a repeat to the next, alternating sides
    float feedback;       // level of each repeat relative to the one before
    float low_cut_hz;
    float high_cut_hz;
    float wow_seconds;  // depth of the delay's slow wobble
    float wow_hz;
};

class TapeEcho {
public:
    explicit TapeEcho(const TapeEchoSettings& settings) : settings_(settings) {}

    // Adds the repeats of the mono `input` to `out`; the first repeat is on the left.
    void process(const std::vector<float>& input, StereoBuffer& out) const;

private:
    TapeEchoSettings settings_;
};
