#pragma once
// Building blocks for writing parts: single notes, rhythm patterns tiled over a span of beats,
// patterns that follow the chords, melodies and controller moves. All times are in beats.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "score.h"

// One stroke of a fixed pitch, `beat` counted from the pattern's start.
struct Hit {
    double beat;
    double length;
    int pitch;
    int velocity;
};

// One stroke of a line that follows the chords: `step` scale steps above the root of the chord
// sounding at that beat.
struct ChordStep {
    double beat;
    double length;
    int step;
    int velocity;
};

// One stroke of a whole chord.
struct Stroke {
    double beat;
    double length;
    int velocity;
};

struct MelodyNote {
    double beat;
    double length;
    const char* name;  // "E6"; see pitch_from_name
};

void add_note(Track& track, double beat, double length, int pitch, int velocity);

// A drum line written as a grid, one character per step of `step` beats:
//   'X' accent, 'x' stroke, 'o' soft, '-' quiet, ',' ghost, '.' rest.
// Each stroke lasts most of its step. Throws std::invalid_argument on any other character.
std::vector<Hit> grid(int pitch, const std::string& steps, double step);

// The hits of several lines as one pattern.
std::vector<Hit> join(std::initializer_list<std::vector<Hit>> lines);

// Tiles `hits` every `period` beats from `from`; strokes at or after `to` are left out.
void repeat_hits(Track& track, const std::vector<Hit>& hits, double period, double from, double to);

// Tiles a chord-following line; `lowest_root` is the lowest pitch a chord root may take.
void repeat_chord_steps(Track& track, const std::vector<ChordStep>& steps, double period, double from,
                        double to, int lowest_root);

// Tiles strokes of the sounding chord's triad voiced around `center`, strummed upwards with
// `strum_ticks` between strings.
void repeat_strokes(Track& track, const std::vector<Stroke>& strokes, double period, double from, double to,
                    int center, uint32_t strum_ticks);

// Places a melody with its beat 0 at `at`.
void add_melody(Track& track, const std::vector<MelodyNote>& melody, double at, int velocity);

void set_control(Track& track, double beat, uint8_t controller, int value);

// Moves a controller in a straight line from `from_value` at `from` to `to_value` at `to`, one
// message per `step` beats.
void ramp_control(Track& track, uint8_t controller, double from, double to, int from_value, int to_value,
                  double step = 0.25);

// Moves every velocity by a seeded amount of up to +-`spread`, so repeated strokes differ a little.
void humanize_velocities(Track& track, uint32_t seed, int spread);
