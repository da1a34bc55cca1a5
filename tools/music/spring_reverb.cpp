/*
 * Runs the spring reverb once per side, each with its own trip length. For every sample, a side
 * reads the wave that has just completed a trip along the delay, passes it through sixteen
 * first-order allpass stages and adds it to the output. The input is high-passed and sent through
 * two Schroeder diffusers, then written back into the delay together with the low-passed wave
 * scaled by the feedback.
 */
#include "spring_reverb.h"

#include <array>

#include "delay_line.h"
#include "dsp.h"

namespace {

constexpr size_t DISPERSION_STAGES = 16;
constexpr float DISPERSION_COEFFICIENT = 0.65f;

// First-order allpass: delays high frequencies more than low ones.
class AllpassStage {
public:
    float process(float x) {
        // y = a·x + x[n−1] − a·y[n−1] with a = 0.65 passes every frequency at equal gain and
        // changes only its phase, and so its timing.
        const float y = DISPERSION_COEFFICIENT * x + previous_in_ - DISPERSION_COEFFICIENT * previous_out_;
        previous_in_ = x;
        previous_out_ = y;
        return y;
    }

private:
    float previous_in_ = 0.0f, previous_out_ = 0.0f;
};

// A Schroeder allpass that diffuses the input before it reaches the spring.
class Diffuser {
public:
    Diffuser(size_t delay, float gain) : line_(delay), delay_(delay), gain_(gain) {}
    float process(float x) {
        const float delayed = line_.read(delay_);
        const float w = x + gain_ * delayed;
        line_.write(w);
        // Subtracting gain × w from the delayed value keeps the whole response allpass.
        return delayed - gain_ * w;
    }

private:
    DelayLine line_;
    size_t delay_;
    float gain_;
};

}  // namespace

void SpringReverb::process(const std::vector<float>& input, StereoBuffer& out) const {
    process_side(input, out.left, settings_.left_trip_seconds);
    process_side(input, out.right, settings_.right_trip_seconds);
}

void SpringReverb::process_side(const std::vector<float>& input, std::vector<float>& out,
                                float trip_seconds) const {
    const size_t trip = seconds_to_frames(trip_seconds);
    DelayLine spring(trip);
    std::array<AllpassStage, DISPERSION_STAGES> dispersion;
    // Diffuser lengths differ with the trip, so the two sides decorrelate.
    Diffuser first(trip / 11, 0.6f), second(trip / 5, 0.5f);
    OnePole low_cut(settings_.low_cut_hz), damping(settings_.damping_hz);
    // Processing stops at the shorter of the input and the output.
    for (size_t frame = 0; frame < input.size() && frame < out.size(); ++frame) {
        float wave = spring.read(trip);
        for (AllpassStage& stage : dispersion) wave = stage.process(wave);
        const float diffused = second.process(first.process(low_cut.highpass(input[frame])));
        // The feedback path is low-passed on every trip, so high frequencies die away faster than
        // low ones.
        spring.write(diffused + settings_.feedback * damping.lowpass(wave));
        out[frame] += wave;
    }
}
