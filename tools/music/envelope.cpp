/*
 * Turns the settings in seconds into a per-sample attack step, decay coefficient and release
 * factor. next then moves the level by attack or decay while the frame count is below held_frames,
 * and by release after that.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>

#include "audio_buffer.h"

namespace {

// Release frames down to -80 dB for a fall that reaches -60 dB in `seconds`.
constexpr float RELEASE_TAIL = 80.0f / 60.0f;

}  // namespace

Adsr::Adsr(const AdsrSettings& settings, size_t held_frames)
    : settings_(settings),
      held_frames_(held_frames),
      release_frames_(size_t(settings.release * RELEASE_TAIL * SAMPLE_RATE) + 1),
      attack_step_(1.0f / std::max(1.0f, settings.attack * SAMPLE_RATE)),
      decay_coefficient_(1.0f - std::exp(-3.0f / std::max(1.0f, settings.decay * SAMPLE_RATE))),
      release_factor_(std::exp(std::log(0.001f) / std::max(1.0f, settings.release * SAMPLE_RATE))) {}

float Adsr::next() {
    if (frame_++ < held_frames_) {
        if (attack_step_ > 0.0f) {
            level_ += attack_step_;
            // The step is zeroed once the level reaches 1, which hands later held frames to the
            // decay.
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                attack_step_ = 0.0f;
            }
        } else {
            level_ += decay_coefficient_ * (settings_.sustain - level_);
        }
    } else {
        level_ *= release_factor_;
    }
    return level_;
}
