#pragma once
// The envelope: attack, decay to the sustain level while the note is held, release after it.
#include "util/music/modulators/modulator.h"

constexpr int32_t ADSR_SLOPE_LINEAR = 0;
constexpr int32_t ADSR_SLOPE_EXP = 1;
constexpr int32_t ADSR_SLOPE_EXP_INV = 2;

class ADSR : public Modulator {
public:
    // Durations in beats, `sustain` a level from 0 to 1, slopes ADSR_SLOPE_*.
    ADSR(float attack, int32_t attack_slope, float decay, int32_t decay_slope, float sustain, float release,
         int32_t release_slope);

    // A phase of length 0 is over as soon as it starts: attack gives 1, decay and release give
    // their end level. An unknown slope of a phase that is evaluated is fatal.
    float evaluate(int32_t reserved, float now, float off, float on) const override;

    float attack;
    int32_t attack_slope;
    float decay;
    int32_t decay_slope;
    float sustain;
    float release;
    int32_t release_slope;
    float curve_base = 250.0f;

private:
    // From 0 to 1 over a phase of length `length`, `elapsed` into it.
    float rising(int32_t slope, float elapsed, float length) const;
    // From 1 to 0 over the phase.
    float falling(int32_t slope, float elapsed, float length) const;
    // Level after `elapsed` beats of attack and decay.
    float attack_decay_level(float elapsed) const;
};
