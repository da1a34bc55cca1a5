/*
 * Converts note lengths to beats and holds the base modulator's constant value and its
 * controller-template ranges.
 */
#include "util/music/modulators/modulator.h"

namespace {
constexpr float TRIPLET_FACTOR = 0.6666667f;
}

float note_length_beats(int numerator, int denominator, bool triplet) {
    if (denominator == 0) return 0.0f;
    // A whole note is 4 beats, so 3/8 gives 1.5 beats and a triplet 1/4 gives 1 x 2/3.
    const float beats = float(numerator) * 4.0f / float(denominator);
    return triplet ? beats * TRIPLET_FACTOR : beats;
}

float Modulator::evaluate(int32_t, float, float, float) const { return 1.0f; }

// Appending to all three lists together keeps them the same length, one entry per range.
void Modulator::add_range(uint8_t min, uint8_t max, int numerator, int denominator, bool triplet) {
    ranges.min.push_back(min);
    ranges.max.push_back(max);
    ranges.value.push_back(note_length_beats(numerator, denominator, triplet));
}
