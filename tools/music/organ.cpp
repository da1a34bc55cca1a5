// The organ: drawbar harmonics read from one wavetable, a slightly different vibrato on each
// side for width, and a faint key click.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "envelope.h"
#include "instrument.h"
#include "random.h"

namespace {

constexpr AdsrSettings ORGAN_ENVELOPE = {0.006f, 1.0f, 1.0f, 0.05f};
constexpr size_t TABLE_SIZE = 4096;
// The table holds one cycle of the sub-octave drawbar; the others are its harmonics (sounding
// 16', 8', 4', 2 2/3', 2', 1 1/3').
constexpr int DRAWBAR_HARMONICS[] = {1, 2, 4, 6, 8, 12};
// Levels of the drawbars, in DRAWBAR_HARMONICS order; the bar at harmonic 2, the note's own pitch,
// is the loudest.
constexpr float DRAWBAR_LEVELS[] = {0.3f, 1.0f, 0.55f, 0.3f, 0.22f, 0.08f};
constexpr float VIBRATO_HZ[2] = {6.1f, 6.6f};
constexpr float VIBRATO_DEPTH = 0.0016f;  // of the frequency
// The left side runs 0.11 % flat and the right side 0.11 % sharp.
constexpr float SIDE_DETUNE = 0.0011f;

const std::vector<float>& drawbar_table() {
    // Built once, on first use. The extra last entry equals the first, since sin(2 pi h) is 0 for
    // whole h, so interpolation can read index + 1 at the last slot without wrapping.
    static const std::vector<float> table = [] {
        std::vector<float> cycle(TABLE_SIZE + 1);
        float peak = 0.0f;
        for (size_t i = 0; i <= TABLE_SIZE; ++i) {
            float sum = 0.0f;
            for (size_t bar = 0; bar < std::size(DRAWBAR_HARMONICS); ++bar)
                sum +=
                    DRAWBAR_LEVELS[bar] * std::sin(TWO_PI * DRAWBAR_HARMONICS[bar] * float(i) / TABLE_SIZE);
            cycle[i] = sum;
            peak = std::max(peak, std::fabs(sum));
        }
        // Normalised so that the summed cycle peaks at 1.
        for (float& sample : cycle) sample /= peak;
        return cycle;
    }();
    return table;
}

class Organ : public Instrument {
public:
    void play(const NoteContext& note, StereoBuffer& out) const override {
        const std::vector<float>& table = drawbar_table();
        // The table's cycle is the sub-octave, half the note's frequency.
        const float cycles_per_frame = 0.5f * midi_to_hz(note.pitch) / SAMPLE_RATE;
        float* sides[2] = {out.left.data(), out.right.data()};
        // Each side is rendered in its own pass with its own envelope and noise generator, because
        // envelope.next() advances once per frame. The seeds differ by one, so the two sides get
        // different clicks.
        for (int side = 0; side < 2; ++side) {
            Adsr envelope(ORGAN_ENVELOPE, note.held);
            Random random(note.seed + uint32_t(side));
            const size_t end = std::min(out.frames(), note.start + envelope.sounding_frames());
            const float detune = side == 0 ? 1.0f - SIDE_DETUNE : 1.0f + SIDE_DETUNE;
            // The right side starts a quarter cycle ahead of the left.
            float phase = float(side) * 0.25f;
            for (size_t frame = note.start; frame < end; ++frame) {
                const float t = float(frame - note.start) / SAMPLE_RATE;
                // The sides' vibratos run at 6.1 and 6.6 Hz, each swinging the frequency by 0.16
                // %.
                const float vibrato = 1.0f + VIBRATO_DEPTH * std::sin(TWO_PI * VIBRATO_HZ[side] * t);
                // At A4 (440 Hz) the table advances 220 / 44100, about 0.005 cycles per frame,
                // before detune and vibrato.
                phase += cycles_per_frame * detune * vibrato;
                phase -= std::floor(phase);
                const float position = phase * TABLE_SIZE;
                // The phase stays below 1, so index is at most TABLE_SIZE - 1 and index + 1 stays
                // inside the table.
                const size_t index = size_t(position);
                const float tone =
                    table[index] + (position - float(index)) * (table[index + 1] - table[index]);
                // A noise click for the first 3 ms, fading linearly from 0.08 to 0. It is scaled
                // by the envelope along with the tone.
                const float click = t < 0.003f ? 0.08f * random.bipolar() * (1.0f - t / 0.003f) : 0.0f;
                sides[side][frame] += 0.3f * note.velocity * envelope.next() * (tone + click);
            }
        }
    }
};

}  // namespace

std::unique_ptr<Instrument> make_organ() { return std::make_unique<Organ>(); }
