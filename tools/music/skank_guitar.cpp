// The skank: a plucked string (Karplus-Strong) per chord tone, damped by the palm right after
// the stroke, through a thin, bright body. Each string is one note of the score.
#include <algorithm>
#include <cmath>
#include <vector>

#include "delay_line.h"
#include "dsp.h"
#include "instrument.h"
#include "random.h"

namespace {

// Loop gain while the string rings and after the palm has come down on it.
constexpr float RINGING_LOSS = 0.997f;
constexpr float DAMPED_LOSS = 0.85f;
constexpr float DAMPING_TAIL_SECONDS = 0.04f;
constexpr float PICK_LEVEL = 0.5f;
constexpr float PICK_ATTACK_SECONDS = 0.0015f;

class SkankGuitar : public Instrument {
public:
    void play(const NoteContext& note, StereoBuffer& out) const override {
        Random random(note.seed);
        // The loop's two-point average delays half a sample; the tuning allpass adds the rest.
        const float period = float(SAMPLE_RATE) / midi_to_hz(note.pitch);
        const size_t whole = size_t(period - 0.5f) - 1;
        const float fraction = period - 0.5f - float(whole);
        const float tuning = (1.0f - fraction) / (1.0f + fraction);

        // The pick: a burst of noise, darker for softer strokes (two poles, so the string's own
        // harmonics carry the stroke rather than hiss), without offset and at a fixed peak, so
        // every string starts at the same strength.
        std::vector<float> burst(whole);
        OnePole pick(900.0f + 1800.0f * note.velocity), pick_edge(900.0f + 1800.0f * note.velocity);
        for (float& sample : burst) sample = pick_edge.lowpass(pick.lowpass(random.bipolar()));
        float mean = 0.0f, peak = 1e-6f;
        for (float sample : burst) mean += sample / float(whole);
        for (float& sample : burst) peak = std::max(peak, std::fabs(sample -= mean));
        DelayLine string(whole + 1);
        for (float sample : burst) string.write(PICK_LEVEL * sample / peak);

        Biquad body_low = Biquad::highpass(220.0f, 0.7f);
        Biquad body_bite = Biquad::peaking(2300.0f, 1.0f, 5.0f);
        const size_t tail = seconds_to_frames(DAMPING_TAIL_SECONDS);
        const size_t length = note.held + tail;
        const size_t fade_in = seconds_to_frames(PICK_ATTACK_SECONDS), fade_out = tail / 4;
        const size_t end = std::min(out.frames(), note.start + length);
        float previous = 0.0f, allpass_in = 0.0f, allpass_out = 0.0f;
        for (size_t frame = note.start; frame < end; ++frame) {
            const size_t i = frame - note.start;
            const float loss = i < note.held ? RINGING_LOSS : DAMPED_LOSS;
            const float delayed = string.read(whole);
            const float averaged = 0.5f * (delayed + previous);
            previous = delayed;
            allpass_out = tuning * (averaged - allpass_out) + allpass_in;
            allpass_in = averaged;
            string.write(loss * allpass_out);
            // The pick's edge is softened; the last few milliseconds fade, whatever the damping
            // left.
            float fade = i < fade_in ? float(i) / float(fade_in) : 1.0f;
            if (i + fade_out >= length) fade *= float(length - i) / float(fade_out);
            const float sample = 1.2f * note.velocity * fade * body_bite.process(body_low.process(averaged));
            out.left[frame] += sample;
            out.right[frame] += sample;
        }
    }
};

}  // namespace

std::unique_ptr<Instrument> make_skank_guitar() { return std::make_unique<SkankGuitar>(); }
