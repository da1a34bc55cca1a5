#include "platform/audio_heard_clock.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {

// Share of a callback's error taken at once: jitter averages out over some 32 callbacks, while a
// steady drift between the device's clock and ours is followed with a lag of a few frames.
constexpr double CORRECTION = 1.0 / 32.0;
// Errors beyond this (a start, an underrun, a stall) are taken whole.
constexpr double RESYNC_SECONDS = 0.1;

}  // namespace

double HeardClock::predict(uint64_t now_ns) const {
    const double elapsed = now_ns > anchor_ns_ ? double(now_ns - anchor_ns_) * 1e-9 : 0.0;
    return anchor_frame_ + elapsed * frequency_;
}

void HeardClock::observe(uint64_t now_ns, double device_at, uint64_t handed_end) {
    const double predicted = predict(now_ns);
    const double error = device_at - predicted;
    if (!anchored_ || std::fabs(error) > RESYNC_SECONDS * frequency_)
        anchor_frame_ = device_at;
    else
        anchor_frame_ = predicted + error * CORRECTION;
    anchor_ns_ = now_ns;
    anchored_ = true;
    ceiling_ = std::max(ceiling_, handed_end);
}

uint64_t HeardClock::heard(uint64_t now_ns) {
    if (!anchored_) return last_heard_;
    const double predicted = std::max(0.0, predict(now_ns));
    const uint64_t estimate = std::min(uint64_t(predicted), ceiling_);
    last_heard_ = std::max(last_heard_, estimate);
    return last_heard_;
}

}  // namespace platform::audio
