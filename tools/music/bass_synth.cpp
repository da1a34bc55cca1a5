// The dub bass: a sine with a little of its second and third harmonic, warmed by a soft clipper
// and a low-pass that closes just after each stroke, so notes have a round, soft attack.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "envelope.h"
#include "instrument.h"

namespace {

constexpr AdsrSettings BASS_ENVELOPE = {0.005f, 0.5f, 0.7f, 0.06f};
// The filter is moved in blocks; its smooth topology hides the steps.
constexpr size_t FILTER_BLOCK = 16;

class BassSynth : public Instrument {
public:
    void play(const NoteContext& note, StereoBuffer& out) const override {
        Adsr envelope(BASS_ENVELOPE, note.held);
        StateVariableFilter filter;
        const float step = TWO_PI * midi_to_hz(note.pitch) / SAMPLE_RATE;
        const size_t end = std::min(out.frames(), note.start + envelope.sounding_frames());
        float phase = 0.0f;
        for (size_t frame = note.start; frame < end; ++frame) {
            const size_t i = frame - note.start;
            if (i % FILTER_BLOCK == 0) {
                const float t = float(i) / SAMPLE_RATE;
                filter.set(180.0f + 700.0f * note.velocity * std::exp(-t / 0.08f), 0.8f);
            }
            const float tone =
                std::sin(phase) + 0.22f * std::sin(2.0f * phase) + 0.07f * std::sin(3.0f * phase);
            phase += step;
            if (phase > TWO_PI) phase -= TWO_PI;
            const float sample =
                0.75f * note.velocity * envelope.next() * soft_clip(1.3f * filter.process(tone).low);
            out.left[frame] += sample;
            out.right[frame] += sample;
        }
    }
};

}  // namespace

std::unique_ptr<Instrument> make_bass_synth() { return std::make_unique<BassSynth>(); }
