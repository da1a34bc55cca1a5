// Note states: the trigger flags scenes poll once per frame, and the score read through the
// datafile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "midi_test_support.h"
#include "report_capture.h"
#include "test_folder.h"

namespace {

using namespace midi_bytes;

// Events are beats, presses positive and releases negated, so {1, -2} is pressed at beat 1 and
// released at beat 2.
MidiNote note_with(std::vector<float> events) {
    MidiNote note(60);
    note.events = std::move(events);
    return note;
}

// Queries advance_trigger in the given order on the same note, whose cursor carries over between
// calls, so the order of the times matters.
std::vector<bool> poll(MidiNote& note, std::initializer_list<float> times) {
    std::vector<bool> flags;
    for (float now : times) flags.push_back(note.advance_trigger(now));
    return flags;
}

TEST(NoteTrigger, EachPressIsReportedOnceAtTheFirstQueryAfterIt) {
    MidiNote note = note_with({1.0f, -2.0f, 3.0f, -4.0f});
    // 0.9 is before the press at 1; 1.1 reports it and 1.2 does not report it again; at 2.5 the
    // latest passed event is the release; 3.5 reports the press at 3.
    EXPECT_EQ(poll(note, {0.9f, 1.1f, 1.2f, 2.5f, 3.5f, 3.6f}),
              (std::vector<bool>{false, true, false, false, true, false}));
    // The cursor rests on index 2, the press at 3 it last reported.
    EXPECT_EQ(note.trigger_cursor, 2);
}

TEST(NoteTrigger, APressIsPassedOnlyOnceTheQueryIsBeyondIt) {
    MidiNote note = note_with({1.0f, -2.0f});
    // At exactly 1.0 the press has not yet passed; the query must be strictly later.
    EXPECT_EQ(poll(note, {1.0f, 1.0001f}), (std::vector<bool>{false, true}));
}

TEST(NoteTrigger, PressAtBeatZeroIsNeverReported) {
    MidiNote note = note_with({0.0f, -1.0f, 2.0f, -3.0f});
    // 0.5 has passed the press at 0 yet reports nothing; 2.5 reports the press at 2 as usual.
    EXPECT_EQ(poll(note, {0.5f, 2.5f}), (std::vector<bool>{false, true}));
}

TEST(NoteTrigger, NoteReleasedBetweenTwoQueriesIsNotReported) {
    MidiNote note = note_with({1.0f, -2.0f, 3.0f, -4.0f});
    // Both the press at 1 and its release at 2 fall between 0.5 and 2.5, so that press is lost.
    EXPECT_EQ(poll(note, {0.5f, 2.5f, 3.5f}), (std::vector<bool>{false, false, true}));
}

TEST(NoteTrigger, LastEventPassedReportsNothing) {
    MidiNote last_press = note_with({1.0f, -2.0f, 3.0f});
    // The press at 3 is the final event, and passing it reports nothing, unlike a press followed
    // by a release.
    EXPECT_EQ(poll(last_press, {3.5f}), (std::vector<bool>{false}));
    MidiNote all_passed = note_with({1.0f, -2.0f});
    EXPECT_EQ(poll(all_passed, {5.0f, 6.0f}), (std::vector<bool>{false, false}));
    MidiNote no_events = note_with({});
    EXPECT_EQ(poll(no_events, {1.0f}), (std::vector<bool>{false}));
}

TEST(NoteTrigger, CursorNeverMovesBack) {
    MidiNote note = note_with({1.0f, -2.0f, 3.0f, -4.0f});
    // Querying an earlier time after 3.5 does not bring back the press at 1.
    EXPECT_EQ(poll(note, {3.5f, 1.5f}), (std::vector<bool>{true, false}));
}

TEST(TrackQueries, StatesFollowNoteOrderAndNamesFindTheFirstMatch) {
    // At division 96, notes 38 and 36 are pressed at tick 96 and released at 192, then 36 is
    // pressed again from 288 to 384: beats 1, 2, 3 and 4.
    MidiFile score =
        parse_midi(file(96, {
                                join({track_name("Drums"), note_on(96, 38), note_on(0, 36), note_off(96, 38),
                                      note_off(0, 36), note_on(96, 36), note_off(96, 36)}),
                                join({track_name("Drums"), note_on(0, 50), note_off(96, 50)}),
                                join({note_on(0, 40), note_off(96, 40)}),
                            }));
    MidiTrack* drums = score.find_track("Drums");
    // The second track is also named Drums; the first one found is returned.
    ASSERT_EQ(drums, &score.tracks[0]);
    // States list notes in the order they first appear in the track, not by note number.
    EXPECT_EQ(drums->get_note_states(1.5f), (std::vector<bool>{true, true}));   // D3 and C3 pressed at 1
    EXPECT_EQ(drums->get_note_states(3.5f), (std::vector<bool>{false, true}));  // C3 again at 3
    ASSERT_NE(drums->find_note("C3"), nullptr);
    EXPECT_EQ(drums->find_note("C3")->events, (std::vector<float>{1.0f, -2.0f, 3.0f, -4.0f}));
    EXPECT_EQ(drums->find_note("E4"), nullptr);
    EXPECT_EQ(score.find_track("Bass"), nullptr);
    EXPECT_EQ(score.find_track(""), nullptr);  // a track without a name matches no name
}

class MidiFileOnDisk : public TestFolder {};

TEST_F(MidiFileOnDisk, IsReadThroughTheDatafile) {
    const Bytes bytes =
        file(96, {join({tempo(413793), track_name("Bass"), note_on(96, 36), note_off(96, 36)})});
    // The file lies under data/music in the test folder, where the MidiFile constructor finds it
    // through the datafile.
    write_file("data/music/score.mid", std::string(bytes.begin(), bytes.end()));
    const MidiFile midi("data/music/score.mid");
    EXPECT_TRUE(midi.valid());
    EXPECT_EQ(midi.bpm, 145.0f);
    ASSERT_EQ(midi.tracks.size(), 1u);
    EXPECT_EQ(midi.tracks[0].notes.at(0).events, (std::vector<float>{1.0f, -2.0f}));
}

TEST_F(MidiFileOnDisk, MissingFileIsNotValid) {
    FatalReportCatcher no_report_expected;
    const MidiFile midi("data/music/missing.mid");
    // A missing file leaves a score that is not valid and has no tracks.
    EXPECT_FALSE(midi.valid());
    EXPECT_TRUE(midi.tracks.empty());
}

TEST_F(MidiFileOnDisk, TruncatedFileIsReportedByItsPath) {
    const Bytes bytes = file(96, {join({note_on(96, 36), note_off(96, 36)})});
    write_file("data/music/cut.mid", std::string(bytes.begin(), bytes.end() - 2));
    // The report names the file by the path it was opened with.
    const FatalReport report = capture_report([] { MidiFile midi("data/music/cut.mid"); });
    EXPECT_EQ(report_message(report), "MIDI file data/music/cut.mid is truncated");
}

TEST_F(MidiFileOnDisk, DamagedFileEndsTheRunWithStatusOne) {
    write_file("data/music/cut.mid", "MThd");
    // Outside capture_report, a damaged header ends the process with status 1 and prints the
    // parser's source location to standard error.
    EXPECT_EXIT(
        {
            BoxRecorder answer_ok;
            MidiFile midi("data/music/cut.mid");
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr("Error in file src\\util\\music\\midi.cpp:"));
}

}  // namespace
