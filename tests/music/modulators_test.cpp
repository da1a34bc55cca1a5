// The modulators' evaluation and their note lengths.
#include <gtest/gtest.h>

#include <cmath>

#include "report_capture.h"
#include "util/music/modulators/adsr.h"
#include "util/music/modulators/arp.h"
#include "util/music/modulators/lfo.h"

namespace {

// A note counts as held while its `off` is before its `on`. When off equals or follows on, the
// note is released.
constexpr float HELD_FROM_0 = -1.0f;  // `off` of a note pressed at 0 and still held

// A note length as a fraction of a whole note, with the beats it is expected to last.
struct NoteLength {
    int numerator;
    int denominator;
    bool triplet;
    float beats;
};

TEST(NoteLength, IsAFractionOfAWholeNote) {
    // beats = numerator × 4 / denominator, times 2/3 for a triplet. For example, 3/4 gives 3 and
    // 1/4t gives 0.6667. A denominator of 0 gives 0 rather than a division, and -1/-1 gives 4.
    const NoteLength cases[] = {{1, 8, true, 1.0f * 4.0f / 8.0f * 0.6666667f},
                                {1, 8, false, 0.5f},
                                {1, 0, false, 0.0f},
                                {1, 0, true, 0.0f},
                                {3, 4, false, 3.0f},
                                {1, 4, true, 0.6666667f},
                                {-1, -1, false, 4.0f}};
    for (const NoteLength& c : cases) {
        EXPECT_FLOAT_EQ(note_length_beats(c.numerator, c.denominator, c.triplet), c.beats)
            << c.numerator << "/" << c.denominator << (c.triplet ? "t" : "");
        Modulator modulator;
        // add_range stores the same length as the value of its range.
        modulator.add_range(10, 200, c.numerator, c.denominator, c.triplet);
        EXPECT_FLOAT_EQ(modulator.ranges.value.at(0), c.beats);
    }
    EXPECT_NEAR(note_length_beats(1, 8, true), 0.3333f, 1e-4f);
}

TEST(ModulatorBase, APlainOneEvaluatesToOneAndKeepsItsRangesInOrder) {
    Modulator modulator;
    EXPECT_EQ(modulator.kind, MODULATOR_KIND_NONE);
    EXPECT_TRUE(modulator.ranges.min.empty());
    // A modulator of no kind evaluates to 1 at any time, held or released.
    EXPECT_EQ(modulator.evaluate(0, 5.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(modulator.evaluate(0, 0.5f, HELD_FROM_0, 0.0f), 1.0f);
    modulator.add_range(1, 2, 1, 4, false);
    modulator.add_range(3, 4, 1, 8, true);
    // Each add_range appends, so ranges keep the order they were added in.
    EXPECT_EQ(modulator.ranges.min, (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ(modulator.ranges.max, (std::vector<uint8_t>{2, 4}));
    EXPECT_EQ(modulator.ranges.value.size(), 2u);
}

// The kind and what the arguments give. The controller and intensity they leave are checked on
// what the document reader builds, the envelope's curve base by the bend of its curves.
TEST(ModulatorKinds, ConstructorsSetKindPeriodAndTheirOwnFields) {
    // The arguments are attack, its slope, decay, its slope, sustain level, release, and its
    // slope. Lengths are in beats.
    const ADSR adsr(1, ADSR_SLOPE_LINEAR, 1, ADSR_SLOPE_EXP, 0.5f, 2, ADSR_SLOPE_EXP_INV);
    EXPECT_EQ(adsr.kind, MODULATOR_KIND_ADSR);

    // The arguments are wave, controller, numerator, denominator and triplet. 1/8t is 4 / 8 × 2/3
    // = 1/3 beat.
    const LFO lfo(LFO_WAVE_SAW, 74, 1, 8, true);
    EXPECT_EQ(lfo.kind, MODULATOR_KIND_LFO);
    EXPECT_EQ(lfo.cc, 74);
    EXPECT_EQ(lfo.wave, LFO_WAVE_SAW);
    EXPECT_FLOAT_EQ(lfo.period, 1.0f / 3);  // an eighth triplet

    const Arp arp(ARP_PATTERN_DOWN, 2, 1, 16, false);
    EXPECT_EQ(arp.kind, MODULATOR_KIND_ARP);
    EXPECT_EQ(arp.pattern, ARP_PATTERN_DOWN);
    EXPECT_EQ(arp.octaves, 2);
    EXPECT_FLOAT_EQ(arp.period, 0.25f);
}

// `now`, `off` and `on` are times in beats; `value` is the level expected at `now`.
struct Sample {
    float now;
    float off;
    float on;
    float value;
};

void expect_samples(const Modulator& modulator, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples)
        EXPECT_NEAR(modulator.evaluate(0, s.now, s.off, s.on), s.value, 1e-5f)
            << "now " << s.now << ", off " << s.off << ", on " << s.on;
}

TEST(Envelope, LinearAttackDecaySustainWhileHeld) {
    const ADSR adsr(1, ADSR_SLOPE_LINEAR, 1, ADSR_SLOPE_LINEAR, 0.5f, 2, ADSR_SLOPE_LINEAR);
    // A linear attack from 0 to 1 over the first beat, a linear decay to the 0.5 sustain by beat
    // 2, then a steady 0.5.
    expect_samples(adsr, {{0.0f, HELD_FROM_0, 0, 0.0f},
                          {0.5f, HELD_FROM_0, 0, 0.5f},
                          {1.0f, HELD_FROM_0, 0, 1.0f},
                          {1.5f, HELD_FROM_0, 0, 0.75f},
                          {2.0f, HELD_FROM_0, 0, 0.5f},
                          {9.0f, HELD_FROM_0, 0, 0.5f}});
}

TEST(Envelope, ReleaseFadesTheLevelReachedAtTheRelease) {
    const ADSR adsr(1, ADSR_SLOPE_LINEAR, 1, ADSR_SLOPE_LINEAR, 0.5f, 2, ADSR_SLOPE_LINEAR);
    // Release fades from the level held at `off` to 0 over 2 beats. Halfway through a release from
    // 0.5 the level is 0.25.
    expect_samples(adsr, {{3.0f, 3, 0, 0.5f},
                          {4.0f, 3, 0, 0.25f},
                          {5.0f, 3, 0, 0.0f},
                          {7.0f, 3, 0, 0.0f},
                          // Released during the attack (level 0.5) and during the decay (0.75).
                          {1.5f, 0.5f, 0, 0.25f},
                          {2.5f, 1.5f, 0, 0.375f}});
}

TEST(Envelope, ExponentialCurvesBendTowardsTheirEnds) {
    // Level halfway along an exponential curve, from the test's own expression; it comes to about
    // 0.0595.
    const float mid = (std::sqrt(250.0f) - 1.0f) / 249.0f;  // 250^(1/2) on the 0..1 scale
    const ADSR exp(2, ADSR_SLOPE_EXP, 2, ADSR_SLOPE_EXP, 0.0f, 2, ADSR_SLOPE_EXP);
    // The EXP attack is still low at its midpoint, and the EXP decay is already down there.
    // Released at the peak at beat 4, the release is back at `mid` one beat later.
    expect_samples(exp, {{0.0f, HELD_FROM_0, 0, 0.0f},
                         {1.0f, HELD_FROM_0, 0, mid},
                         {2.0f, HELD_FROM_0, 0, 1.0f},
                         {3.0f, HELD_FROM_0, 0, mid},
                         {5.0f, 4, 2, mid}});  // released at the peak
    const ADSR exp_inv(2, ADSR_SLOPE_EXP_INV, 2, ADSR_SLOPE_EXP_INV, 0.0f, 2, ADSR_SLOPE_EXP_INV);
    // EXP_INV mirrors EXP, so each midpoint is 1 − mid.
    expect_samples(exp_inv, {{0.0f, HELD_FROM_0, 0, 0.0f},
                             {1.0f, HELD_FROM_0, 0, 1.0f - mid},
                             {2.0f, HELD_FROM_0, 0, 1.0f},
                             {3.0f, HELD_FROM_0, 0, 1.0f - mid},
                             {5.0f, 4, 2, 1.0f - mid}});
}

TEST(Envelope, ZeroLengthPhasesAreOverAtOnce) {
    // No attack: full level on the press, then the decay.
    const ADSR no_attack(0, ADSR_SLOPE_EXP, 1, ADSR_SLOPE_LINEAR, 0.5f, 1, ADSR_SLOPE_LINEAR);
    expect_samples(no_attack, {{0.0f, HELD_FROM_0, 0, 1.0f}, {0.5f, HELD_FROM_0, 0, 0.75f}});
    // No decay: sustain right after the attack.
    const ADSR no_decay(1, ADSR_SLOPE_LINEAR, 0, ADSR_SLOPE_EXP, 0.5f, 1, ADSR_SLOPE_LINEAR);
    // With no decay the level is at sustain right after the peak. Released at 1.5, it is halfway
    // through a 1-beat release from 0.5 by 2.0.
    expect_samples(no_decay,
                   {{1.0f, HELD_FROM_0, 0, 1.0f}, {1.25f, HELD_FROM_0, 0, 0.5f}, {2.0f, 1.5f, 0, 0.25f}});
    // No release: silent on the release.
    const ADSR no_release(1, ADSR_SLOPE_LINEAR, 1, ADSR_SLOPE_LINEAR, 0.5f, 0, ADSR_SLOPE_EXP_INV);
    expect_samples(no_release, {{3.0f, 3, 0, 0.0f}, {3.5f, 3, 0, 0.0f}});
    // Nothing at all: a gate.
    const ADSR gate(0, ADSR_SLOPE_LINEAR, 0, ADSR_SLOPE_LINEAR, 1.0f, 0, ADSR_SLOPE_LINEAR);
    expect_samples(gate, {{0.0f, HELD_FROM_0, 0, 1.0f}, {5.0f, HELD_FROM_0, 0, 1.0f}, {5.0f, 5, 0, 0.0f}});
    // Released at once (off equal to on), every zero-length phase must still give a number and not
    // NaN.
    for (float now : {0.0f, 0.5f, 1.0f, 3.0f}) EXPECT_FALSE(std::isnan(gate.evaluate(0, now, 0, 0)));
}

TEST(Envelope, UnknownSlopeOfAPhaseInUseIsFatal) {
    const ADSR adsr(1, 7, 1, ADSR_SLOPE_LINEAR, 0.5f, 1, ADSR_SLOPE_LINEAR);
    // At beat 5 the envelope sits in sustain, which reads no slope, so the unknown attack slope
    // goes unnoticed.
    EXPECT_NEAR(adsr.evaluate(0, 5.0f, HELD_FROM_0, 0), 0.5f, 1e-6f);  // sustain needs no curve
    const FatalReport report = capture_report([&] { adsr.evaluate(0, 0.5f, HELD_FROM_0, 0); });
    EXPECT_TRUE(reported_from(report, "src\\util\\music\\modulators\\adsr.cpp")) << report.caption;
    EXPECT_EQ(report_message(report), "Unrecognized slope type 7");
    // Even a zero-length attack has its slope checked when evaluated at the press.
    const ADSR zero_length(0, 3, 0, ADSR_SLOPE_LINEAR, 0.5f, 1, ADSR_SLOPE_LINEAR);
    EXPECT_EQ(report_message(capture_report([&] { zero_length.evaluate(0, 0.0f, HELD_FROM_0, 0); })),
              "Unrecognized slope type 3");
}

TEST(Oscillator, SineStartsAtZeroAndPeaksAfterHalfAPeriod) {
    LFO lfo(LFO_WAVE_SINE, 1, 1, 4, false);  // a quarter note: one beat
    ASSERT_EQ(lfo.period, 1.0f);
    // The sine sits at 0 at the start of each period and reaches 1 at half a period. When the note
    // is not held, or has been released, the oscillator gives 0.
    expect_samples(lfo, {{0.0f, HELD_FROM_0, 0, 0.0f},
                         {0.25f, HELD_FROM_0, 0, 0.5f},
                         {0.5f, HELD_FROM_0, 0, 1.0f},
                         {1.0f, HELD_FROM_0, 0, 0.0f},
                         {0.25f, 0, 0, 0.0f},    // off equal to on: not held
                         {4.25f, 4, 2, 0.0f}});  // released
}

TEST(Oscillator, SawCountsBeatsWithinThePeriod) {
    LFO lfo(LFO_WAVE_SAW, 1, 1, 2, false);  // a half note: two beats
    // The saw gives beats counted within its 2-beat period, not a fraction of it: 4.5 beats leaves
    // 0.5, and 3 or 5 leave 1.
    expect_samples(
        lfo, {{3.0f, HELD_FROM_0, 2, 1.0f}, {4.5f, HELD_FROM_0, 2, 0.5f}, {5.0f, HELD_FROM_0, 2, 1.0f}});
}

TEST(Oscillator, ZeroPeriodGivesZero) {
    for (int32_t wave : {LFO_WAVE_SINE, LFO_WAVE_SAW}) {
        // Denominator 0 makes the period 0, and both waves then give 0 at any time.
        const LFO lfo(wave, 1, 1, 0, false);
        ASSERT_EQ(lfo.period, 0.0f);
        EXPECT_EQ(lfo.evaluate(0, 0.0f, HELD_FROM_0, 0), 0.0f);
        EXPECT_EQ(lfo.evaluate(0, 1.3f, HELD_FROM_0, 0), 0.0f);
    }
}

TEST(Oscillator, UnknownWaveIsFatalWhileHeld) {
    const LFO lfo(5, 1, 1, 4, false);
    // Released notes give 0 before the wave is looked at, so only a held note reports the unknown
    // wave.
    EXPECT_EQ(lfo.evaluate(0, 1.0f, 2, 0), 0.0f);  // not held: no wave is needed
    const FatalReport report = capture_report([&] { lfo.evaluate(0, 1.0f, HELD_FROM_0, 0); });
    EXPECT_TRUE(reported_from(report, "src\\util\\music\\modulators\\lfo.cpp")) << report.caption;
    EXPECT_EQ(report_message(report), "Unsupported wave type: 5");
}

TEST(Arpeggiator, IsOneWhileHeld) {
    const Arp arp(ARP_PATTERN_UPDOWN, 1, 1, 8, false);
    // The arpeggiator gives 1 while held and 0 once off equals or follows on.
    expect_samples(arp, {{0.5f, HELD_FROM_0, 0, 1.0f}, {0.5f, 0, 0, 0.0f}, {3.0f, 2, 1, 0.0f}});
}

}  // namespace
