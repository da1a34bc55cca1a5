/*
 * Mixes one track's audio into the shared buses frame by frame. Smoothed controller followers
 * drive a pair of low-pass filters, a squared volume fader and an echo send. After panning and an
 * optional delay on the right side, the mono sum of both sides feeds the echo and reverb sends.
 */
#include "channel_strip.h"

#include <cmath>

#include "delay_line.h"
#include "dsp.h"

namespace {

// Controller moves are smoothed, so steps don't click.
constexpr float CONTROLLER_SMOOTHING_SECONDS = 0.01f;
// Filter coefficients are recomputed once every 32 frames, about 0.73 ms at 44.1 kHz.
constexpr size_t FILTER_BLOCK = 32;
// A slight resonance makes the sweeps sing.
constexpr float BRIGHTNESS_Q = 1.1f;

// Brightness 0..127 spans a low-pass from 120 Hz to about 19 kHz, evenly in octaves.
float brightness_cutoff(float value) { return 120.0f * std::exp2(value / 127.0f * 7.3f); }

// Follows one controller of a track frame by frame, smoothed.
class ControllerFollower {
public:
    ControllerFollower(const std::vector<ControlChange>& controls, uint8_t controller, uint8_t initial)
        : controls_(controls),
          controller_(controller),
          target_(initial),
          value_(initial),
          smoothing_(smoothing_coefficient(CONTROLLER_SMOOTHING_SECONDS)) {}

    // Call this once per frame, with frames rising. Each call takes one smoothing step, and the
    // cursor only moves forward, so the controls must be in tick order.
    float next(size_t frame) {
        // Every change that is due gets consumed, including changes for other controllers, which
        // are simply skipped.
        while (next_ < controls_.size() &&
               seconds_to_frames(ticks_to_seconds(controls_[next_].tick)) <= frame) {
            if (controls_[next_].controller == controller_) target_ = controls_[next_].value;
            ++next_;
        }
        // This is a one-pole step: the value closes a fixed fraction of the remaining gap to the
        // target each frame.
        return value_ += smoothing_ * (target_ - value_);
    }

private:
    // The list is held by reference, so it must outlive the follower.
    const std::vector<ControlChange>& controls_;
    uint8_t controller_;
    size_t next_ = 0;
    float target_, value_, smoothing_;
};

}  // namespace

// When the strip is ducked, duck needs at least audio.frames() entries, and every bus needs at
// least that many as well.
void run_channel_strip(const StereoBuffer& audio, const StripSettings& strip,
                       const std::vector<ControlChange>& controls, const std::vector<float>& duck,
                       MixBuses& buses) {
    ControllerFollower volume(controls, CONTROLLER_VOLUME, CONTROLLER_VOLUME_DEFAULT);
    ControllerFollower brightness(controls, CONTROLLER_BRIGHTNESS, CONTROLLER_BRIGHTNESS_DEFAULT);
    ControllerFollower echo(controls, CONTROLLER_ECHO_SEND, CONTROLLER_ECHO_SEND_DEFAULT);
    StateVariableFilter left_filter, right_filter;
    const size_t haas = seconds_to_frames(strip.haas_seconds);
    DelayLine haas_delay(haas + 1);
    // Constant-power pan, scaled by √2. The centre (pan 0, angle π/4) gives 1 on each side, and
    // hard left (pan -1) gives √2 on the left and 0 on the right.
    const float angle = (strip.pan + 1.0f) * PI / 4.0f;
    const float left_pan = std::cos(angle) * std::sqrt(2.0f);
    const float right_pan = std::sin(angle) * std::sqrt(2.0f);
    const float gain = db_to_gain(strip.gain_db);

    for (size_t frame = 0; frame < audio.frames(); ++frame) {
        const float bright = brightness.next(frame);
        if (frame % FILTER_BLOCK == 0) {
            left_filter.set(brightness_cutoff(bright), BRIGHTNESS_Q);
            right_filter.set(brightness_cutoff(bright), BRIGHTNESS_Q);
        }
        // Volume at its default gives a level of 1. Half the default squares to 0.25, about -12
        // dB.
        const float level = volume.next(frame) / CONTROLLER_VOLUME_DEFAULT;
        const float fader = gain * level * level * (strip.ducked ? duck[frame] : 1.0f);
        float left = fader * left_pan * left_filter.process(audio.left[frame]).low;
        float right = fader * right_pan * right_filter.process(audio.right[frame]).low;
        if (haas > 0) {
            haas_delay.write(right);
            right = haas_delay.read(haas);
        }
        buses.music.left[frame] += left;
        buses.music.right[frame] += right;
        const float mono = 0.5f * (left + right);
        // The sends take the panned, faded signal, so volume and ducking also reach the effects.
        // The echo amount adds the controller divided by 127 to the strip's own send.
        buses.echo_send[frame] += mono * (strip.echo_send + echo.next(frame) / 127.0f);
        buses.reverb_send[frame] += mono * strip.reverb_send;
    }
}
