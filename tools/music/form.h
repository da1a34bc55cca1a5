#pragma once
// The form of the piece: where its sections begin, in beats, and which chord sounds when. The
// sections follow the show's timeline, so that the music turns where the picture does.
#include <vector>

// Each section ends where the next one begins.
constexpr double SECTION_INTRO = 0;          // the drop alone, organ swelling, the first voices
constexpr double SECTION_GROOVE = 16;        // one-drop groove under the voices
constexpr double SECTION_THEME = 48;         // the rasta bars: the melodica's theme
constexpr double SECTION_BUILD = 60;         // roll and rising filters into the steppers
constexpr double SECTION_STEPPERS = 64;      // the hopping cubes: four-on-the-floor steppers
constexpr double SECTION_DUB = 96;           // drums thin out, echoes take over
constexpr double SECTION_RETURN = 104;       // steppers again
constexpr double SECTION_BREAK = 112;        // everything stops but a fill
constexpr double SECTION_SMOKE = 116;        // dub breakdown without drums
constexpr double SECTION_SMOKE_DRUMS = 132;  // the one drop comes back under the credits
constexpr double SECTION_SMOKE_BUILD = 140;  // build into the balls
constexpr double SECTION_BALLS = 148;        // full band, the theme again
constexpr double SECTION_WOBBLE = 180;       // the speaker shot: a lone wobbling bass
constexpr double SECTION_SCREENS = 184;      // steppers under the wall of screens
constexpr double SECTION_OUTRO = 212;        // greetings: one drop under the last voices
constexpr double SECTION_ENDING = 248;       // the final cadence, fading to black
constexpr double SECTION_END = 256;

struct ChordChange {
    double beat;
    int root_step;  // CHORD_I ... CHORD_VII
};

// The chord changes of the whole piece, in time order; the first is at beat 0.
const std::vector<ChordChange>& chord_changes();

// The root step of the chord sounding at `beat`.
int chord_at(double beat);
