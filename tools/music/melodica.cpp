// The melodica: a free reed, modelled as a sawtooth and a narrow pulse through a breathy
// low-pass that opens with the breath, a reed formant, a vibrato that comes in late, and a quick
// glide between legato notes.
#include "melodica.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "instrument.h"
#include "random.h"

namespace {

constexpr float GLIDE_SECONDS = 0.045f;
constexpr float VIBRATO_HZ = 5.2f;
constexpr float VIBRATO_SEMITONES = 0.12f;
constexpr float VIBRATO_ONSET_SECONDS = 0.35f;
constexpr size_t FILTER_BLOCK = 16;

class Melodica : public Instrument {
public:
    bool glides() const override { return true; }

    void play(const NoteContext& note, StereoBuffer& out) const override {
        Random random(note.seed);
        Adsr envelope(MELODICA_ENVELOPE, note.held);
        StateVariableFilter tone_filter;
        Biquad reed = Biquad::peaking(1250.0f, 1.2f, 4.0f);
        Biquad breath = Biquad::bandpass(1900.0f, 0.8f);
        // Uses a third of the glide time as the time constant, so three time constants, most of
        // the slide, fit in GLIDE_SECONDS.
        const float glide = smoothing_coefficient(GLIDE_SECONDS / 3.0f);
        // Stops after the envelope's sounding frames or at the end of the buffer, whichever comes
        // first.
        const size_t end = std::min(out.frames(), note.start + envelope.sounding_frames());
        // Starts at the previous note's pitch and moves toward this note's pitch each frame. When
        // glide_from equals pitch, nothing slides.
        float pitch = float(note.glide_from);
        float phase = 0.0f;
        for (size_t frame = note.start; frame < end; ++frame) {
            const float t = float(frame - note.start) / SAMPLE_RATE;
            const float level = envelope.next();
            // The filter is retuned once every 16 frames rather than every frame. Its cutoff runs
            // from 1400 Hz at silence to 3800 Hz at full level and velocity.
            if ((frame - note.start) % FILTER_BLOCK == 0)
                tone_filter.set(1400.0f + 2400.0f * level * note.velocity, 0.75f);
            pitch += glide * (float(note.pitch) - pitch);
            // Vibrato depth grows linearly from 0 to 0.12 semitones over the first 0.35 s.
            const float vibrato_depth = VIBRATO_SEMITONES * std::min(1.0f, t / VIBRATO_ONSET_SECONDS);
            const float step =
                midi_to_hz(pitch + vibrato_depth * std::sin(TWO_PI * VIBRATO_HZ * t)) / SAMPLE_RATE;
            phase += step;
            // Keeps the phase in [0, 1).
            phase -= std::floor(phase);
            const float reed_wave = 0.6f * saw_wave(phase, step) + 0.4f * pulse_wave(phase, step, 0.3f);
            // The low-passed reed wave goes through the reed formant peak, and a quiet band of
            // noise around 1900 Hz is added for the breath.
            const float voice =
                reed.process(tone_filter.process(reed_wave).low) + 0.06f * breath.process(random.bipolar());
            const float sample = 0.6f * note.velocity * level * voice;
            out.left[frame] += sample;
            // The same sample goes to both sides, so the melodica sits in the centre as a mono
            // voice.
            out.right[frame] += sample;
        }
    }
};

}  // namespace

std::unique_ptr<Instrument> make_melodica() { return std::make_unique<Melodica>(); }
