/*
 * Stores the arp's pattern, octave count and step period; as a control value it only reports
 * whether the note is held.
 */
#include "util/music/modulators/arp.h"

Arp::Arp(int32_t pattern, int32_t octaves, int numerator, int denominator, bool triplet)
    : Modulator(MODULATOR_KIND_ARP), pattern(pattern), octaves(octaves) {
    // The step period is a note length in beats: 1 / 16 gives 0.25.
    period = note_length_beats(numerator, denominator, triplet);
}

float Arp::evaluate(int32_t, float, float off, float on) const { return on > off ? 1.0f : 0.0f; }
