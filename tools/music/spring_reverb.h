#pragma once
// A spring reverb: per side, a recirculating delay whose loop runs through a chain of allpass
// filters, so every trip round the spring smears high frequencies a little later than low ones
// and the tail develops the springs' chirp and flutter.
#include <vector>

#include "audio_buffer.h"

struct SpringReverbSettings {
    float left_trip_seconds;  // one trip along each side's spring
    float right_trip_seconds;
    float feedback;    // level after each trip
    float damping_hz;  // the loop's low-pass
    float low_cut_hz;  // springs carry no bass
};

class SpringReverb {
public:
    explicit SpringReverb(const SpringReverbSettings& settings) : settings_(settings) {}

    // Adds the reverb of the mono `input` to `out`.
    void process(const std::vector<float>& input, StereoBuffer& out) const;

private:
    void process_side(const std::vector<float>& input, std::vector<float>& out, float trip_seconds) const;

    SpringReverbSettings settings_;
};
