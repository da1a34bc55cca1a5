// The dub siren: a sine edged with a little square, swept by the track's pitch bend and warbled
// by a fast triangle, thrown into the echo by its mix.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "envelope.h"
#include "instrument.h"

namespace {

constexpr AdsrSettings SIREN_ENVELOPE = {0.03f, 1.0f, 1.0f, 0.25f};
constexpr float WARBLE_HZ = 5.5f;
constexpr float WARBLE_SEMITONES = 1.5f;
// Bend steps are smoothed into a slide.
constexpr float BEND_SMOOTHING_SECONDS = 0.02f;

float triangle(float phase) { return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f; }

class DubSiren : public Instrument {
public:
    void play(const NoteContext& note, StereoBuffer& out) const override {
        Adsr envelope(SIREN_ENVELOPE, note.held);
        const size_t end = std::min(out.frames(), note.start + envelope.sounding_frames());
        const float smoothing = smoothing_coefficient(BEND_SMOOTHING_SECONDS);
        float bend = note.bend ? note.bend->semitones_at(note.start) : 0.0f;
        float phase = 0.0f;
        for (size_t frame = note.start; frame < end; ++frame) {
            const float t = float(frame - note.start) / SAMPLE_RATE;
            if (note.bend) bend += smoothing * (note.bend->semitones_at(frame) - bend);
            const float pitch = float(note.pitch) + bend + WARBLE_SEMITONES * triangle(WARBLE_HZ * t);
            const float step = midi_to_hz(pitch) / SAMPLE_RATE;
            phase += step;
            phase -= std::floor(phase);
            const float tone = std::sin(TWO_PI * phase) + 0.3f * pulse_wave(phase, step, 0.5f);
            const float sample = 0.22f * note.velocity * envelope.next() * soft_clip(tone);
            out.left[frame] += sample;
            out.right[frame] += sample;
        }
    }
};

}  // namespace

std::unique_ptr<Instrument> make_dub_siren() { return std::make_unique<DubSiren>(); }
