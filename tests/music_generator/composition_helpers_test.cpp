// The composer's tools: the key and its chords, the form's chord changes, and the patterns that
// place notes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "form.h"
#include "harmony.h"
#include "patterns.h"

namespace {

TEST(HarmonyTest, NamesNotesWithTheScoresOctaves) {
    const std::pair<const char*, int> names[] = {{"C0", 0},   {"C5", 60}, {"C#5", 61}, {"A4", 57},
                                                 {"A#4", 58}, {"B5", 71}, {"G10", 127}};
    for (const auto& [name, pitch] : names) EXPECT_EQ(pitch_from_name(name), pitch) << name;
    for (const char* bad : {"", "H4", "C", "#4"})
        EXPECT_THROW(pitch_from_name(bad), std::invalid_argument) << bad;
}

TEST(HarmonyTest, StepsThroughTheAMinorScale) {
    struct Step {
        int from, steps, to;
    };
    const Step steps[] = {
        {57, 0, 57},  {57, 1, 59},  {57, 2, 60}, {57, 4, 64}, {57, 7, 69},  // A up to its octave
        {57, -1, 55}, {57, -7, 45},                                         // down to G, and an octave
        {53, 2, 57},  {55, 2, 59},  {52, 2, 55},                            // thirds of F, G and E
    };
    for (const Step& step : steps)
        EXPECT_EQ(scale_step_pitch(step.from, step.steps), step.to) << step.from << " + " << step.steps;
    EXPECT_THROW(scale_step_pitch(58, 1), std::invalid_argument);  // A# is not in the key
}

TEST(HarmonyTest, VoicesTriadsInCloseInversionsAroundACentre) {
    struct Voicing {
        int root_step, center;
        std::array<int, 3> pitches;
    };
    const Voicing voicings[] = {
        {CHORD_I, 68, {64, 69, 72}},    // E A C around G#
        {CHORD_VII, 68, {62, 67, 71}},  // D G B
        {CHORD_VI, 68, {65, 69, 72}},   // F A C
        {CHORD_VI, 67, {60, 65, 69}},   // C F A: G lies as near A as F, and the lower wins
        {CHORD_IV, 60, {57, 62, 65}},   // A D F around C
        {CHORD_V, 60, {55, 59, 64}},    // G B E
    };
    for (const Voicing& voicing : voicings)
        EXPECT_EQ(voiced_triad(voicing.root_step, voicing.center), voicing.pitches);
    EXPECT_EQ(chord_root_pitch(CHORD_I, 28), 33);
    EXPECT_EQ(chord_root_pitch(CHORD_IV, 28), 38);
    EXPECT_EQ(chord_root_pitch(CHORD_V, 28), 28);
}

TEST(FormTest, ChordsChangeOnBarsOrHalfBarsFromBeatZeroToTheEnd) {
    const std::vector<ChordChange>& changes = chord_changes();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().beat, 0.0);
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GT(changes[i].beat, changes[i - 1].beat);
        EXPECT_EQ(std::fmod(changes[i].beat, 2.0), 0.0) << changes[i].beat;
    }
    EXPECT_LT(changes.back().beat, SECTION_END);
    EXPECT_EQ(chord_at(SECTION_END - 1), CHORD_I);  // the piece ends at home
    EXPECT_EQ(chord_at(SECTION_SMOKE + 8), CHORD_IV);
    EXPECT_EQ(chord_at(SECTION_ENDING + 2.5), CHORD_VII);
}

TEST(PatternsTest, DrumGridsMarkStrokesAndTheirStrength) {
    const std::vector<Hit> hits = grid(36, "X.x-.o,", 0.5);
    const std::pair<double, int> expected[] = {{0.0, 118}, {1.0, 100}, {1.5, 60}, {2.5, 84}, {3.0, 40}};
    ASSERT_EQ(hits.size(), std::size(expected));
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].beat, expected[i].first);
        EXPECT_EQ(hits[i].velocity, expected[i].second);
        EXPECT_EQ(hits[i].pitch, 36);
        EXPECT_EQ(hits[i].length, 0.4);
    }
    EXPECT_THROW(grid(36, "X.y.", 0.5), std::invalid_argument);
}

TEST(PatternsTest, TilingStopsAtTheEndOfTheSpan) {
    Track track{"Drums", 9, InstrumentKind::drum_kit, {}, {}, {}};
    repeat_hits(track, grid(36, "x..x", 0.5), 2, 8, 13);  // strokes at +0 and +1.5 every 2 beats
    std::vector<double> beats;
    for (const Note& note : track.notes) beats.push_back(note.tick / 480.0);
    EXPECT_EQ(beats, (std::vector<double>{8, 9.5, 10, 11.5, 12}));
}

TEST(PatternsTest, StrokesStrumTheSoundingChordUpwards) {
    Track track{"Chords", 1, InstrumentKind::skank_guitar, {}, {}, {}};
    repeat_strokes(track, {{1, 0.5, 90}}, 4, SECTION_GROOVE, SECTION_GROOVE + 8, 68, 5);
    ASSERT_EQ(track.notes.size(), 6u);
    // The groove's first two bars: the i chord, then the VII.
    const int pitches[] = {64, 69, 72, 62, 67, 71};
    for (size_t i = 0; i < track.notes.size(); ++i) {
        EXPECT_EQ(track.notes[i].pitch, pitches[i]);
        EXPECT_EQ(track.notes[i].tick, 480u * (17 + 4 * (i / 3)) + 5 * (i % 3));
        // Every string is let go together.
        EXPECT_EQ(track.notes[i].tick + track.notes[i].length, 480u * (17 + 4 * (i / 3)) + 240);
    }
}

}  // namespace
