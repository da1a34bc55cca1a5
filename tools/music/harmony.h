#pragma once
// The key of the piece, A natural minor, and the chords built on its scale. Chords are named by
// the scale step of their root (the minor i is step 0, the major VII step 6); their triads stay in
// the scale, so the v chord is E minor.
#include <array>
#include <string>

constexpr int CHORD_I = 0;
constexpr int CHORD_IV = 3;
constexpr int CHORD_V = 4;
constexpr int CHORD_VI = 5;
constexpr int CHORD_VII = 6;

// The key signature of the score: no sharps or flats, minor.
constexpr int KEY_SHARPS = 0;

// The pitch `steps` scale steps above `pitch` (below when negative); `pitch` must be in the scale.
int scale_step_pitch(int pitch, int steps);

// The lowest pitch at or above `lowest` whose pitch class is the root of the chord.
int chord_root_pitch(int root_step, int lowest);

// The chord's triad in close position, the inversion whose middle tone lies nearest `center`;
// pitches from low to high.
std::array<int, 3> voiced_triad(int root_step, int center);

// Note names with the octave of the score, note number / 12: "C5" is 60, "A#4" is 58.
int pitch_from_name(const std::string& name);
