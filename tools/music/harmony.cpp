/*
 * Works in A natural minor. Pitches map to scale positions that count scale tones from A of octave
 * 0, so moving by scale steps is adding to a position and mapping back. Chord roots and close
 * triads are built from these positions. pitch_from_name parses names like "C#3" into 12·octave +
 * pitch class.
 */
#include "harmony.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

constexpr int TONIC_PITCH_CLASS = 9;  // A
constexpr int SCALE_LENGTH = 7;
constexpr int MINOR_SCALE[SCALE_LENGTH] = {0, 2, 3, 5, 7, 8, 10};

// Rounds towards negative infinity: floor_div(-1, 12) is -1, where plain division gives 0.
int floor_div(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Scale positions count scale tones from the tonic of octave 0, so that steps are additions.
int scale_position(int pitch) {
    const int from_tonic = pitch - TONIC_PITCH_CLASS;
    const int octave = floor_div(from_tonic, 12);
    const int offset = from_tonic - 12 * octave;
    for (int degree = 0; degree < SCALE_LENGTH; ++degree)
        if (MINOR_SCALE[degree] == offset) return SCALE_LENGTH * octave + degree;
    throw std::invalid_argument("pitch " + std::to_string(pitch) + " is not in the key");
}

int pitch_at_position(int position) {
    const int octave = floor_div(position, SCALE_LENGTH);
    // The inverse mapping: position 30 gives octave 4 and degree 2, so the pitch is 9 + 48 + 3 =
    // 60.
    return TONIC_PITCH_CLASS + 12 * octave + MINOR_SCALE[position - SCALE_LENGTH * octave];
}

}  // namespace

int scale_step_pitch(int pitch, int steps) { return pitch_at_position(scale_position(pitch) + steps); }

int chord_root_pitch(int root_step, int lowest) {
    const int root_class = (TONIC_PITCH_CLASS + MINOR_SCALE[root_step % SCALE_LENGTH]) % 12;
    int pitch = lowest;
    while ((pitch % 12 + 12) % 12 != root_class) ++pitch;
    return pitch;
}

std::array<int, 3> voiced_triad(int root_step, int center) {
    // Chord tones lie at the root, third and fifth of every octave; any three in a row form a
    // close voicing, and the middle one picks the inversion.
    const int root_position = scale_position(chord_root_pitch(root_step, center - 12));
    std::vector<int> chord_tones;
    for (int octave = -1; octave <= 2; ++octave)
        for (int interval : {0, 2, 4})
            chord_tones.push_back(pitch_at_position(root_position + SCALE_LENGTH * octave + interval));
    std::array<int, 3> best{};
    int best_distance = 1 << 30;
    // Picks the three consecutive tones whose middle one is nearest `center`. On a tie the
    // earlier, lower voicing stays.
    for (size_t first = 0; first + 2 < chord_tones.size(); ++first) {
        const std::array<int, 3> tones = {chord_tones[first], chord_tones[first + 1], chord_tones[first + 2]};
        const int distance = std::abs(tones[1] - center);
        if (distance < best_distance) {
            best = tones;
            best_distance = distance;
        }
    }
    return best;
}

int pitch_from_name(const std::string& name) {
    // The spaces stand for the sharps, so a letter's index is its pitch class; for example 'A' is
    // at 9.
    static const char* const LETTERS = "C D EF G A B";
    if (name.size() < 2) throw std::invalid_argument("bad note name '" + name + "'");
    int pitch_class = -1;
    for (int i = 0; i < 12; ++i)
        if (LETTERS[i] == name[0]) pitch_class = i;
    size_t octave_at = 1;
    if (name[1] == '#') {
        ++pitch_class;
        octave_at = 2;
    }
    if (pitch_class < 0 || octave_at >= name.size())
        throw std::invalid_argument("bad note name '" + name + "'");
    // The octave number counts from 0, so "A4" gives 12·4 + 9 = 57.
    return 12 * std::stoi(name.substr(octave_at)) + pitch_class;
}
