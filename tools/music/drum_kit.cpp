// The drum kit: every sound synthesised per stroke from sines and seeded noise, so no two
// strokes are sample-identical. A stroke rings its natural length whatever the note's length.
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "drum_map.h"
#include "dsp.h"
#include "instrument.h"
#include "random.h"

namespace {

using Sound = std::vector<float>;

// Exponential decay with a short linear fade-in, so strokes start without a step.
float strike(float t, float decay_seconds, float attack_seconds = 0.0008f) {
    // The linear rise goes from 0 at t = 0 to 1 at attack_seconds and multiplies the decay. With
    // the default 0.8 ms, the level at t = 0.4 ms is 0.5 times exp(-t/decay), so every stroke
    // starts from silence.
    const float rise = t < attack_seconds ? t / attack_seconds : 1.0f;
    return rise * std::exp(-t / decay_seconds);
}

// A sound of `seconds` whose last 5 ms fade to silence.
template <typename Sample>
Sound synthesize(float seconds, Sample sample) {
    Sound sound(seconds_to_frames(seconds));
    const size_t fade = seconds_to_frames(0.005);
    for (size_t i = 0; i < sound.size(); ++i) {
        // Only the last `fade` frames are scaled: once i + fade passes the size, the factor is
        // (size - i) / fade, falling linearly to 1/fade on the final frame.
        const float tail = i + fade > sound.size() ? float(sound.size() - i) / float(fade) : 1.0f;
        // `sample` is called once per frame in frame order. The lambdas depend on this because
        // their filters, phases and noise advance one step per call.
        sound[i] = tail * sample(float(i) / SAMPLE_RATE);
    }
    return sound;
}

// A sine whose frequency falls from `from_hz` towards `to_hz` with time constant `sweep`.
class SweptSine {
public:
    SweptSine(float from_hz, float to_hz, float sweep) : from_(from_hz), to_(to_hz), sweep_(sweep) {}
    float next(float t) {
        // The frequency starts at from_ and decays towards to_. The phase is accumulated rather
        // than computed from t, so the sweep has no phase jumps. For the kick (150 to 52 Hz, 0.028
        // s), at t = 0.028 the frequency is 52 + 98/e ≈ 88 Hz.
        phase_ += TWO_PI * (to_ + (from_ - to_) * std::exp(-t / sweep_)) / SAMPLE_RATE;
        return std::sin(phase_);
    }

private:
    float from_, to_, sweep_;
    float phase_ = 0.0f;
};

// Six detuned square waves, the classic metallic cymbal source.
class Metal {
public:
    float next() {
        float sum = 0.0f;
        for (size_t i = 0; i < 6; ++i) {
            phases_[i] += FREQUENCIES[i] / SAMPLE_RATE;
            // Wrapping keeps each phase in 0..1, so the test against 0.5 gives a square with equal
            // halves.
            phases_[i] -= std::floor(phases_[i]);
            sum += phases_[i] < 0.5f ? 1.0f : -1.0f;
        }
        // Six ±1 squares sum to at most ±6, so dividing by 6 keeps the output within ±1.
        return sum / 6.0f;
    }

private:
    static constexpr float FREQUENCIES[6] = {263.0f * 1.9f, 400.0f * 1.9f, 421.0f * 1.9f,
                                             474.0f * 1.9f, 587.0f * 1.9f, 845.0f * 1.9f};
    // Staggered start phases keep the six squares from all switching together on the first
    // samples.
    float phases_[6] = {0.0f, 0.13f, 0.29f, 0.41f, 0.57f, 0.77f};
};

Sound kick(Random& random) {
    SweptSine body(150.0f, 52.0f, 0.028f);
    OnePole click_filter(2500.0f);
    return synthesize(0.5f, [&](float t) {
        const float click = click_filter.lowpass(random.bipolar()) * strike(t, 0.002f);
        // Dividing by soft_clip(1.5) scales the output so that a pre-drive sum of 1 comes out as
        // 1, although tanh(1.5) ≈ 0.905.
        return soft_clip(1.5f * (body.next(t) * strike(t, 0.2f, 0.0015f) + 0.5f * click)) / soft_clip(1.5f);
    });
}

Sound rim(Random& random) {
    Biquad crack = Biquad::bandpass(3200.0f, 1.5f);
    return synthesize(0.14f, [&](float t) {
        return 0.55f * std::sin(TWO_PI * 505.0f * t) * strike(t, 0.028f) +
               0.35f * std::sin(TWO_PI * 1630.0f * t) * strike(t, 0.012f) +
               0.9f * crack.process(random.bipolar()) * strike(t, 0.007f);
    });
}

Sound snare(Random& random) {
    SweptSine body(210.0f, 180.0f, 0.02f);
    Biquad wires = Biquad::highpass(1400.0f, 0.7f);
    Biquad snap = Biquad::bandpass(4200.0f, 1.0f);
    return synthesize(0.38f, [&](float t) {
        // A single noise sample feeds both the wires and snap filters, so the two bands come from
        // the same noise.
        const float noise = random.bipolar();
        return 0.5f * body.next(t) * strike(t, 0.065f) + 0.55f * wires.process(noise) * strike(t, 0.11f) +
               0.35f * snap.process(noise) * strike(t, 0.018f);
    });
}

Sound clap(Random& random) {
    Biquad tone = Biquad::bandpass(1150.0f, 1.3f);
    return synthesize(0.35f, [&](float t) {
        // Three quick hands, then the room.
        float level = 0.0f;
        for (float hand : {0.0f, 0.009f, 0.018f})
            if (t >= hand) level = std::max(level, strike(t - hand, 0.0045f));
        if (t >= 0.026f) level = std::max(level, 0.55f * strike(t - 0.026f, 0.1f, 0.002f));
        return 1.6f * tone.process(random.bipolar()) * level;
    });
}

Sound hat(Random& random, float decay) {
    Metal metal;
    Biquad sizzle = Biquad::highpass(7500.0f, 0.8f);
    Biquad silk = Biquad::lowpass(13000.0f, 0.7f);
    Biquad ring = Biquad::bandpass(8500.0f, 1.2f);
    // The length is six decay constants: 0.21 s for the closed hat, 1.32 s for the open one. About
    // exp(-6) ≈ 0.25 % of the level remains before the 5 ms fade.
    return synthesize(decay * 6.0f, [&](float t) {
        return silk.process(0.6f * ring.process(metal.next()) + 0.3f * sizzle.process(random.bipolar())) *
               strike(t, decay, 0.0005f);
    });
}

Sound shaker(Random& random) {
    Biquad beads = Biquad::bandpass(5600.0f, 1.4f);
    return synthesize(0.16f, [&](float t) {
        const float shake = t < 0.012f ? t / 0.012f : std::exp(-(t - 0.012f) / 0.035f);
        return 0.9f * beads.process(random.bipolar()) * shake;
    });
}

Sound tom(Random& random, float hz) {
    SweptSine body(hz * 1.6f, hz, 0.035f);
    OnePole skin(1800.0f);
    return synthesize(0.55f, [&](float t) {
        return 0.8f * body.next(t) * strike(t, 0.2f, 0.001f) +
               0.2f * skin.lowpass(random.bipolar()) * strike(t, 0.01f);
    });
}

// The crash rings in stereo: each side gets its own noise and its own phase of the metal.
void crash(Random& random, float gain, size_t start, StereoBuffer& out) {
    for (float pan : {-0.6f, 0.6f}) {
        Metal metal;
        // Only the right side (pan 0.6) advances its Metal by 37 samples, so the two channels ring
        // out of phase. The right side's noise also differs, because it draws later values from
        // the same generator.
        for (size_t skip = 0; skip < size_t(pan > 0 ? 37 : 0); ++skip) metal.next();
        Biquad air = Biquad::highpass(4200.0f, 0.7f);
        Biquad shimmer = Biquad::lowpass(11000.0f, 0.7f);
        const Sound sound = synthesize(2.6f, [&](float t) {
            return shimmer.process(air.process(0.5f * metal.next() + 0.6f * random.bipolar())) *
                   strike(t, 0.45f, 0.002f);
        });
        add_panned(out, start, sound, gain * 0.45f, pan);
    }
}

struct DrumVoice {
    std::function<Sound(Random&)> sound;
    float gain;
    float pan;
};

const std::map<int, DrumVoice>& drum_voices() {
    // The map is built once, on the first call, and shared by every later stroke.
    static const std::map<int, DrumVoice> voices = {
        {DRUM_KICK, {kick, 1.0f, 0.0f}},
        {DRUM_RIM, {rim, 0.5f, -0.12f}},
        {DRUM_SNARE, {snare, 0.75f, 0.04f}},
        {DRUM_CLAP, {clap, 0.55f, 0.1f}},
        {DRUM_HAT, {[](Random& r) { return hat(r, 0.035f); }, 0.6f, 0.5f}},
        {DRUM_OPEN_HAT, {[](Random& r) { return hat(r, 0.22f); }, 0.5f, 0.5f}},
        {DRUM_SHAKER, {shaker, 0.55f, -0.55f}},
        {DRUM_LOW_TOM, {[](Random& r) { return tom(r, 82.0f); }, 0.75f, -0.35f}},
        {DRUM_MID_TOM, {[](Random& r) { return tom(r, 118.0f); }, 0.7f, 0.0f}},
        {DRUM_HIGH_TOM, {[](Random& r) { return tom(r, 164.0f); }, 0.65f, 0.35f}},
    };
    return voices;
}

class DrumKit : public Instrument {
public:
    void play(const NoteContext& note, StereoBuffer& out) const override {
        // Seeding from the note makes each stroke repeatable from render to render. Notes with
        // different seeds sound different.
        Random random(note.seed);
        // A curve of 1.6 favours loud notes: velocity 0.5 gives a gain of 0.5^1.6 ≈ 0.33.
        const float gain = std::pow(note.velocity, 1.6f);
        const int pitch = int(note.pitch);
        // The crash is not in drum_voices. It writes its own two panned channels and returns
        // without the loop below.
        if (pitch == DRUM_CRASH) return crash(random, gain, note.start, out);
        // The drop is the one drop's stroke: kick and rim together.
        const std::vector<int> parts =
            pitch == DRUM_DROP ? std::vector<int>{DRUM_KICK, DRUM_RIM} : std::vector<int>{pitch};
        for (int part : parts) {
            const auto voice = drum_voices().find(part);
            if (voice == drum_voices().end())
                throw std::invalid_argument("the drum kit has no sound for note " + std::to_string(part));
            // For the drop, kick runs before rim on the same generator, so the rim's noise depends
            // on how many values the kick drew.
            add_panned(out, note.start, voice->second.sound(random), gain * voice->second.gain,
                       voice->second.pan);
        }
    }
};

}  // namespace

std::unique_ptr<Instrument> make_drum_kit() { return std::make_unique<DrumKit>(); }
