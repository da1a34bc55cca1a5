/*
 * Helpers that write a part into a Track in beats, converting beats to ticks and clamping values
 * into MIDI range. The repeat_ functions tile a pattern every `period` beats from `from` on,
 * dropping anything that starts at or after `to`. Chord and stroke patterns look up chord_at at
 * each note's own beat, so a single pattern follows any chord change that falls inside it.
 */
#include "patterns.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "form.h"
#include "harmony.h"
#include "random.h"

namespace {

uint8_t midi_value(int value) { return uint8_t(std::clamp(value, 0, 127)); }

// Calls `place(start)` for every pattern start from `from` on, each `period` beats.
template <typename Place>
void tile(double period, double from, double to, Place place) {
    // `period` must be positive, or the loop never ends.
    for (double start = from; start < to; start += period) place(start);
}

}  // namespace

void add_note(Track& track, double beat, double length, int pitch, int velocity) {
    const uint32_t tick = beats_to_ticks(beat);
    // The length is the difference between the rounded end and start ticks, so notes that meet in
    // beats also meet in ticks. It is at least one tick, so a zero or negative length still writes
    // a note.
    const uint32_t length_ticks = std::max<uint32_t>(1, beats_to_ticks(beat + length) - tick);
    // Velocity is kept at 1 or more, because a note-on with velocity 0 is read as a note-off.
    track.notes.push_back({tick, length_ticks, midi_value(pitch), uint8_t(std::clamp(velocity, 1, 127))});
}

std::vector<Hit> grid(int pitch, const std::string& steps, double step) {
    // Each mark's position in `marks` picks its velocity: X 118, x 100, o 84, - 60 and , 40. A '.'
    // is a rest.
    const std::string marks = "Xxo-,";
    const int velocities[] = {118, 100, 84, 60, 40};
    std::vector<Hit> hits;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == '.') continue;
        const size_t mark = marks.find(steps[i]);
        if (mark == std::string::npos)
            throw std::invalid_argument(std::string("bad drum grid mark '") + steps[i] + "'");
        // For example, "X.x." with step 0.25 gives hits at beat 0 (velocity 118) and beat 0.5
        // (velocity 100), each 0.2 beats long.
        hits.push_back({step * double(i), 0.8 * step, pitch, velocities[mark]});
    }
    return hits;
}

std::vector<Hit> join(std::initializer_list<std::vector<Hit>> lines) {
    std::vector<Hit> hits;
    for (const std::vector<Hit>& line : lines) hits.insert(hits.end(), line.begin(), line.end());
    return hits;
}

void repeat_hits(Track& track, const std::vector<Hit>& hits, double period, double from, double to) {
    tile(period, from, to, [&](double start) {
        // Hits of the last tile that would start at or after `to` are cut off.
        for (const Hit& hit : hits)
            if (start + hit.beat < to) add_note(track, start + hit.beat, hit.length, hit.pitch, hit.velocity);
    });
}

void repeat_chord_steps(Track& track, const std::vector<ChordStep>& steps, double period, double from,
                        double to, int lowest_root) {
    tile(period, from, to, [&](double start) {
        for (const ChordStep& step : steps) {
            const double beat = start + step.beat;
            if (beat >= to) continue;
            // The root is that of the chord at this step's own beat, placed at or above
            // lowest_root. step.step then counts scale steps above that root.
            const int root = chord_root_pitch(chord_at(beat), lowest_root);
            add_note(track, beat, step.length, scale_step_pitch(root, step.step), step.velocity);
        }
    });
}

void repeat_strokes(Track& track, const std::vector<Stroke>& strokes, double period, double from, double to,
                    int center, uint32_t strum_ticks) {
    tile(period, from, to, [&](double start) {
        for (const Stroke& stroke : strokes) {
            const double beat = start + stroke.beat;
            if (beat >= to) continue;
            const auto triad = voiced_triad(chord_at(beat), center);
            for (size_t string = 0; string < triad.size(); ++string) {
                // Each higher string of the low-to-high triad starts strum_ticks later and is
                // shortened by the same amount, so all strings end together. add_note still gives
                // at least one tick when the delay exceeds the length.
                const double delay = ticks_to_beats(uint32_t(string) * strum_ticks);
                add_note(track, beat + delay, stroke.length - delay, triad[string], stroke.velocity);
            }
        }
    });
}

void add_melody(Track& track, const std::vector<MelodyNote>& melody, double at, int velocity) {
    for (const MelodyNote& note : melody)
        add_note(track, at + note.beat, note.length, pitch_from_name(note.name), velocity);
}

void set_control(Track& track, double beat, uint8_t controller, int value) {
    track.controls.push_back({beats_to_ticks(beat), controller, midi_value(value)});
}

void ramp_control(Track& track, uint8_t controller, double from, double to, int from_value, int to_value,
                  double step) {
    // For example, beats 0 to 4 with step 1 and values 0 to 100 give 4 steps and 5 events, at
    // beats 0 to 4 with values 0, 25, 50, 75 and 100. Both ends are always written.
    const int steps = std::max(1, int(std::lround((to - from) / step)));
    for (int i = 0; i <= steps; ++i) {
        const double amount = double(i) / steps;
        set_control(track, from + (to - from) * amount, controller,
                    int(std::lround(from_value + (to_value - from_value) * amount)));
    }
}

void humanize_velocities(Track& track, uint32_t seed, int spread) {
    Random random(seed);
    for (Note& note : track.notes)
        note.velocity = uint8_t(std::clamp(note.velocity + random.between(-spread, spread), 1, 127));
}
