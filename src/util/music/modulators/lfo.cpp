/*
 * Evaluates the LFO over the time the note has been held, giving 0 once it is released. The sine
 * is shifted by a quarter turn so it starts at 0 on the press.
 */
#include "util/music/modulators/lfo.h"

#include <cmath>

#include "util/error/error.h"

namespace {
constexpr float TWO_PI = 6.2831855f;
constexpr float HALF_PI = 1.5707964f;
}  // namespace

LFO::LFO(int32_t wave, int32_t cc, int numerator, int denominator, bool triplet)
    : Modulator(MODULATOR_KIND_LFO), wave(wave) {
    this->cc = cc;
    period = note_length_beats(numerator, denominator, triplet);
}

float LFO::evaluate(int32_t, float now, float off, float on) const {
    if (!(on > off)) return 0.0f;
    if (wave != LFO_WAVE_SINE && wave != LFO_WAVE_SAW) report_fatal_error("Unsupported wave type: " << wave);
    // The period is 0 when the document's denominator was 0.
    if (period == 0.0f) return 0.0f;
    const float held = now - on;
    // With a period of 2 beats and 1 beat held this is 0.5 x sin(pi - pi/2) + 0.5 = 1, the peak.
    if (wave == LFO_WAVE_SINE) return 0.5f * std::sin(TWO_PI * held / period - HALF_PI) + 0.5f;
    // The value is in beats, running from 0 up to the period rather than up to 1: with a period of
    // 0.5 and 1.2 beats held it gives 0.2.
    return std::fmod(held, period);
}
