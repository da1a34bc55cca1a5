/*
 * Converts a track's pitch-bend events into a step curve indexed by frame, picks the instrument
 * for each InstrumentKind, and mixes a mono sound into a stereo buffer with constant-power
 * panning.
 */
#include "instrument.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

PitchBendCurve::PitchBendCurve(const std::vector<PitchBend>& bends) {
    for (const PitchBend& bend : bends) {
        frames_.push_back(seconds_to_frames(ticks_to_seconds(bend.tick)));
        semitones_.push_back(float(bend.value / 8192.0 * PITCH_BEND_RANGE_SEMITONES));
    }
}

// Finds the first bend after `frame` and returns the one just before it, which is the bend in
// effect. Before the first bend, or with no bends, the pitch is unbent. This relies on the bends
// being in tick order.
float PitchBendCurve::semitones_at(size_t frame) const {
    const auto after = std::upper_bound(frames_.begin(), frames_.end(), frame);
    return after == frames_.begin() ? 0.0f : semitones_[size_t(after - frames_.begin()) - 1];
}

std::unique_ptr<Instrument> make_instrument(InstrumentKind kind) {
    switch (kind) {
    case InstrumentKind::drum_kit:
        return make_drum_kit();
    case InstrumentKind::bass:
        return make_bass_synth();
    case InstrumentKind::skank_guitar:
        return make_skank_guitar();
    case InstrumentKind::organ:
        return make_organ();
    case InstrumentKind::melodica:
        return make_melodica();
    case InstrumentKind::dub_siren:
        return make_dub_siren();
    }
    return nullptr;
}

void add_panned(StereoBuffer& out, size_t start, const std::vector<float>& sound, float gain, float pan) {
    // Pan maps onto a quarter circle. At -1 the angle is 0, so left is gain x 1.41 and right is 0.
    // At 0 the angle is pi/4, where cos and sin times sqrt 2 are both 1.
    const float angle = (pan + 1.0f) * PI / 4.0f;
    const float left = gain * std::cos(angle) * std::sqrt(2.0f);
    const float right = gain * std::sin(angle) * std::sqrt(2.0f);
    const size_t end = std::min(out.frames(), start + sound.size());
    for (size_t frame = start; frame < end; ++frame) {
        out.left[frame] += left * sound[frame - start];
        out.right[frame] += right * sound[frame - start];
    }
}
