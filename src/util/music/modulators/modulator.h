#pragma once
// Modulators turn the timing of a note (its last press and release) and the musical time into a
// control value. The music description document attaches them to MIDI tracks; all times are in
// beats.
#include <cstdint>
#include <vector>

constexpr int32_t MODULATOR_KIND_NONE = -1;  // a plain Modulator
constexpr int32_t MODULATOR_KIND_ADSR = 0;
constexpr int32_t MODULATOR_KIND_LFO = 1;
constexpr int32_t MODULATOR_KIND_ARP = 2;

// A note length given as a fraction of a whole note, in beats: numerator x 4 / denominator, two
// thirds of that for a triplet, and 0 for a denominator of 0.
float note_length_beats(int numerator, int denominator, bool triplet);

// The controller template: three parallel lists, one entry per range.
struct ModulatorRanges {
    std::vector<uint8_t> min;
    std::vector<uint8_t> max;
    std::vector<float> value;  // a note length in beats
};

class Modulator {
public:
    Modulator() = default;

    // `now` is the musical time, `off` the note's last release and `on` its last press; the note
    // is held while on > off. The first argument belongs to the interface but no modulator
    // reads it. A plain Modulator always gives 1.
    virtual float evaluate(int32_t reserved, float now, float off, float on) const;
    virtual ~Modulator() = default;

    void add_range(uint8_t min, uint8_t max, int numerator, int denominator, bool triplet);

    int32_t cc = -1;  // MIDI controller number, -1 when not set
    int32_t kind = MODULATOR_KIND_NONE;
    float intensity = 1.0f;
    float period = 0.0f;  // LFO and Arp only
    ModulatorRanges ranges;

protected:
    explicit Modulator(int32_t kind) : kind(kind) {}
};
