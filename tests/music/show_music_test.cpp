// The show's music as the build made it: the description, score and sound track load the way the
// show loads them, and the score holds what the scenes react to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "box_recorder.h"
#include "util/data/data.h"
#include "util/music/midi.h"
#include "util/music/music.h"

namespace {

class ShowMusicTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "none-for-tests", 1);  // silent output: no sound from tests
    }
    void SetUp() override { reset_datafile_for_tests(); }
    void TearDown() override { reset_datafile_for_tests(); }

    BoxRecorder answer_ok;
};

// Presses (positive events) of a note within [from, to) beats.
int presses_between(const MidiNote& note, float from, float to) {
    int count = 0;
    for (float event : note.events)
        if (event > 0 && event >= from && event < to) ++count;
    return count;
}

TEST_F(ShowMusicTest, LoadsAtTheScoresTempoWithTheTracksTheScenesUse) {
    Music music("data/common/music/ss12.xml", 145.0f, 0.0294f, false);
    EXPECT_FLOAT_EQ(music.bpm, 145.0f);
    const double seconds = double(music.num_samples) / 2 / music.wave_format.samples_per_second;
    EXPECT_GT(seconds, 256 * 60.0 / 145);  // the show ends with the music, after its last beat
    EXPECT_LT(seconds, 110.0);

    ASSERT_NE(music.midi, nullptr);
    const MidiTrack* intro = music.midi->find_track("IntroDrums Sync");
    ASSERT_NE(intro, nullptr);
    const MidiNote* c5 = intro->find_note("C5");
    ASSERT_NE(c5, nullptr);
    EXPECT_GE(presses_between(*c5, 0, 80), 8);

    const MidiTrack* skull = music.midi->find_track("Skullsnaps");
    ASSERT_NE(skull, nullptr);
    ASSERT_GE(skull->notes.size(), 4u);
    for (size_t n = 0; n < 4; ++n) EXPECT_GT(presses_between(skull->notes[n], 64, 116), 0) << n;

    std::set<int32_t> kinds;
    for (const MidiTrack& track : music.midi->tracks)
        for (const auto& modulator : track.modulators) kinds.insert(modulator->kind);
    EXPECT_EQ(kinds, (std::set<int32_t>{MODULATOR_KIND_ADSR, MODULATOR_KIND_LFO, MODULATOR_KIND_ARP}));
}

// The scenes' queries, stepped through the whole show at 60 frames a second.
TEST_F(ShowMusicTest, NoteQueriesReportTheDrumHitsOnce) {
    Music music("data/common/music/ss12.xml", 145.0f, 0.0294f, false);
    music.start();
    music.toggle_pause();
    const std::vector<float> c5 = music.get_note_events("IntroDrums Sync", "C5");
    int c5_presses = 0;
    for (float event : c5) c5_presses += event > 0;

    int reported = 0;
    for (int frame = 0; frame < 80 * 60 * 60 / 145; ++frame) {
        music.seek_seconds(frame / 60.0);
        const std::vector<bool> states = music.get_note_states("IntroDrums Sync", 0.0f);
        const MidiTrack* track = music.midi->find_track("IntroDrums Sync");
        for (size_t n = 0; n < states.size(); ++n)
            if (states[n] && track->notes[n].name == "C5") ++reported;
    }
    // Every press before beat 80 is reported once, but the last press of the note (no later event).
    EXPECT_GE(reported, c5_presses - 1);
    EXPECT_LE(reported, c5_presses);
}

}  // namespace
