/*
 * Computes the envelope level from a note's press and release times in beats. While the note is
 * held the level rises over the attack from 0 to 1, then falls over the decay to the sustain
 * level. After release, the level reached at the moment of release is scaled down to 0 over the
 * release. rising and falling turn progress through a phase into 0 to 1 along a linear or
 * exponential curve shaped by `curve_base`.
 */
#include "util/music/modulators/adsr.h"

#include <cmath>

#include "util/error/error.h"

namespace {

// Slopes are checked on each call rather than in the constructor, so a bad slope is fatal only
// once its phase is evaluated.
void check_slope(int32_t slope) {
    if (slope != ADSR_SLOPE_LINEAR && slope != ADSR_SLOPE_EXP && slope != ADSR_SLOPE_EXP_INV)
        report_fatal_error("Unrecognized slope type " << slope);
}

}  // namespace

ADSR::ADSR(float attack, int32_t attack_slope, float decay, int32_t decay_slope, float sustain, float release,
           int32_t release_slope)
    : Modulator(MODULATOR_KIND_ADSR),
      attack(attack),
      attack_slope(attack_slope),
      decay(decay),
      decay_slope(decay_slope),
      sustain(sustain),
      release(release),
      release_slope(release_slope) {}

float ADSR::rising(int32_t slope, float elapsed, float length) const {
    check_slope(slope);
    if (length == 0.0f) return 1.0f;
    const float done = elapsed / length;
    const float left = (length - elapsed) / length;
    switch (slope) {
    case ADSR_SLOPE_LINEAR:
        return done;
    case ADSR_SLOPE_EXP:
        // Computes (b^t - 1) / (b - 1), which runs from 0 at t = 0 to 1 at t = 1 and starts
        // slowly. With b = 250 and t = 0.5 it gives (15.81 - 1) / 249, about 0.06.
        return (std::pow(curve_base, done) - 1.0f) / (curve_base - 1.0f);
    default:
        // Mirrors the exponential curve so it starts quickly: at t = 0.5 it gives about 1 - 0.06 =
        // 0.94.
        return 1.0f - (std::pow(curve_base, left) - 1.0f) / (curve_base - 1.0f);
    }
}

float ADSR::falling(int32_t slope, float elapsed, float length) const {
    check_slope(slope);
    if (length == 0.0f) return 0.0f;
    const float done = elapsed / length;
    const float left = (length - elapsed) / length;
    switch (slope) {
    case ADSR_SLOPE_LINEAR:
        return 1.0f - done;
    case ADSR_SLOPE_EXP:
        // Falls quickly: with b = 250, halfway through the phase the value is already down to
        // about 0.06.
        return (std::pow(curve_base, left) - 1.0f) / (curve_base - 1.0f);
    default:
        return 1.0f - (std::pow(curve_base, done) - 1.0f) / (curve_base - 1.0f);
    }
}

float ADSR::attack_decay_level(float elapsed) const {
    // The phases join without jumps. At exactly `attack` the attack branch gives 1, and at exactly
    // attack + decay the decay branch gives the sustain level.
    if (attack + decay < elapsed) return sustain;
    // Maps the 1-to-0 fall onto 1-to-sustain. With sustain 0.6 and a linear slope halfway through,
    // 0.5 x 0.4 + 0.6 = 0.8.
    if (attack < elapsed) return falling(decay_slope, elapsed - attack, decay) * (1.0f - sustain) + sustain;
    return rising(attack_slope, elapsed, attack);
}

// A held note is measured from its press. When off >= on, the release branch below runs.
float ADSR::evaluate(int32_t, float now, float off, float on) const {
    if (off < on) return attack_decay_level(now - on);

    // Released: the level the note had reached when it was released fades out over the release
    // phase. A release exactly at the end of the attack counts as in the decay.
    const float held = off - on;
    float level;
    if (attack > held)
        level = rising(attack_slope, held, attack);
    else if (attack + decay > held)
        level = falling(decay_slope, held - attack, decay) * (1.0f - sustain) + sustain;
    else
        level = sustain;
    const float released = now - off;
    // For example, with a release of 2 beats, a level of 0.6 at release and a linear slope, 1 beat
    // after release gives 0.5 x 0.6 = 0.3.
    if (release < released) return 0.0f;
    return falling(release_slope, released, release) * level;
}
