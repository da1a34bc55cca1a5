#pragma once
// Small signal-processing parts shared by the instruments and effects: pitch and level
// conversions, a soft clipper and three filters (one-pole, biquad, state-variable).
#include <cmath>

#include "audio_buffer.h"

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;

inline float midi_to_hz(double pitch) { return float(440.0 * std::pow(2.0, (pitch - 69.0) / 12.0)); }

inline float db_to_gain(float db) { return std::pow(10.0f, db / 20.0f); }

// Odd, smooth and bounded by +-1; near 1:1 below about 0.3.
inline float soft_clip(float x) { return std::tanh(x); }

// The correction that takes the step out of a naive sawtooth or pulse wave at a phase wrap
// (polyBLEP); `phase` and `step` in cycles.
inline float poly_blep(float phase, float step) {
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Band-limited sawtooth and pulse at `phase` (cycles, 0..1).
inline float saw_wave(float phase, float step) { return 2.0f * phase - 1.0f - poly_blep(phase, step); }

inline float pulse_wave(float phase, float step, float width) {
    const float shifted = phase + 1.0f - width;
    return (phase < width ? 1.0f : -1.0f) + poly_blep(phase, step) -
           poly_blep(shifted - std::floor(shifted), step);
}

// The per-sample coefficient that moves a value 1 - 1/e of the way to its target in `seconds`.
inline float smoothing_coefficient(float seconds) { return 1.0f - std::exp(-1.0f / (seconds * SAMPLE_RATE)); }

// First-order low-pass; its high-pass is the input minus the low-pass.
class OnePole {
public:
    OnePole() = default;
    explicit OnePole(float cutoff_hz) { set_cutoff(cutoff_hz); }

    void set_cutoff(float cutoff_hz) { a_ = 1.0f - std::exp(-TWO_PI * cutoff_hz / SAMPLE_RATE); }
    float lowpass(float x) { return state_ += a_ * (x - state_); }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.0f;
    float state_ = 0.0f;
};

// Second-order sections after the well-known cookbook formulas, transposed direct form II.
class Biquad {
public:
    static Biquad lowpass(float hz, float q);
    static Biquad highpass(float hz, float q);
    static Biquad bandpass(float hz, float q);  // 0 dB at the centre
    static Biquad peaking(float hz, float q, float gain_db);

    float process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0_, b1_, b2_, a1_, a2_;
    float z1_ = 0.0f, z2_ = 0.0f;
};

// Topology-preserving state-variable filter: stable while its cutoff moves, so controller sweeps
// run through it.
class StateVariableFilter {
public:
    struct Outputs {
        float low, band, high;
    };

    void set(float cutoff_hz, float q);
    Outputs process(float x);

private:
    float g_ = 0.0f, k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};
