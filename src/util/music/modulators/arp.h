#pragma once
// The arpeggiator: pattern, octave count and step length as the document gives them; as a control
// value it only tells whether the note is held.
#include "util/music/modulators/modulator.h"

constexpr int32_t ARP_PATTERN_UPDOWN = 0;
constexpr int32_t ARP_PATTERN_UP = 1;
constexpr int32_t ARP_PATTERN_DOWN = 2;

class Arp : public Modulator {
public:
    // The period is the note length numerator / denominator (a triplet if `triplet`), in beats.
    Arp(int32_t pattern, int32_t octaves, int numerator, int denominator, bool triplet);

    // 1 while the note is held, else 0.
    float evaluate(int32_t reserved, float now, float off, float on) const override;

    int32_t pattern;
    int32_t octaves;
};
