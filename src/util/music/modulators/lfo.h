#pragma once
// The low-frequency oscillator: a sine or saw over the time a note has been held.
#include "util/music/modulators/modulator.h"

constexpr int32_t LFO_WAVE_SINE = 0;
constexpr int32_t LFO_WAVE_SAW = 1;

class LFO : public Modulator {
public:
    // The period is the note length numerator / denominator (a triplet if `triplet`), in beats.
    LFO(int32_t wave, int32_t cc, int numerator, int denominator, bool triplet);

    // 0 unless held. The sine starts at 0 on the press and peaks after half a period; the saw
    // rises from 0 by one per beat and wraps every period. A period of 0 gives 0; an unknown wave
    // is fatal.
    float evaluate(int32_t reserved, float now, float off, float on) const override;

    int32_t wave;
};
