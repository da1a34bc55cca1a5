// The score parser: the subset it reads, everything it refuses, and damaged files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "midi_test_support.h"
#include "report_capture.h"

namespace {

using namespace midi_bytes;

// Reports give their source file with backslashes, so this string is matched against each report's
// location.
const char* const MIDI_SOURCE = "src\\util\\music\\midi.cpp";

// Note 60 pressed at tick 0 and released 96 ticks later, one beat at the division of 96 the
// one-track helper uses, so it reads back as {0, -1}.
const Bytes A_NOTE = join({note_on(0, 60), note_off(96, 60)});

// A byte image the parser must refuse, with the label that names its test and the message expected
// word for word.
struct RefusedFile {
    const char* label;
    Bytes bytes;
    const char* message;
};

class RefusedFileTest : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFileTest, IsReportedWithItsMessage) {
    // parse_midi is given the bytes directly, so its truncation message calls the file score.mid,
    // and capture_report keeps the fatal report from ending the run.
    const FatalReport report = capture_report([] { parse_midi(GetParam().bytes); });
    EXPECT_TRUE(reported_from(report, MIDI_SOURCE)) << report.caption;
    EXPECT_EQ(report_message(report), GetParam().message);
}

// Every case in the Truncated suite expects this one message, whichever read ran out of bytes.
const char* const TRUNCATED = "MIDI file score.mid is truncated";

INSTANTIATE_TEST_SUITE_P(
    Subset, RefusedFileTest,
    ::testing::Values(
        RefusedFile{"empty_file", {}, "  Unknown header info, MIDI file format not recognized\n"},
        RefusedFile{"other_format", text("RIFF....WAVE"),
                    "  Unknown header info, MIDI file format not recognized\n"},
        RefusedFile{"header_length_not_starting_with_zero",
                    join({text("MThd"), {1, 0, 0, 6, 0, 1, 0, 1, 0, 96}}),
                    "  Unknown header info, MIDI file format not recognized\n"},
        RefusedFile{"wrong_chunk_type", join({header(1, 96), text("MTrx"), big_endian(4, 4), end_of_track()}),
                    " Could not find track chunk header, unrecognized file format!\n"},
        RefusedFile{"sysex", one_track({A_NOTE, event(0, {0xF0, 0x01, 0xF7})}),
                    "  Got SysEx event, not supported yet, panicking!"},
        RefusedFile{"sysex_escape", one_track({event(0, {0xF7, 0x01, 0x00})}),
                    "  Got SysEx event, not supported yet, panicking!"},
        RefusedFile{"second_text", one_track({meta(0, 0x01, text("a")), meta(0, 0x01, text("b"))}),
                    "Retrieving text info failed!"},
        RefusedFile{"empty_text", one_track({meta(0, 0x01, {})}), "Retrieving text info failed!"},
        RefusedFile{"second_copyright", one_track({meta(0, 0x02, text("a")), meta(0, 0x02, text("b"))}),
                    "Retrieving copyright info failed!"},
        RefusedFile{"second_track_name", one_track({track_name("Bass"), A_NOTE, track_name("Drums")}),
                    "Retrieving track name failed!"},
        RefusedFile{"empty_track_name", one_track({meta(0, 0x03, {})}), "Retrieving track name failed!"},
        RefusedFile{"end_of_track_with_data", one_track({meta(0, 0x2F, {0})}), "Expected 0x00"},
        RefusedFile{"short_tempo", one_track({meta(0, 0x51, {0x07, 0xA1})}), "Expected 0x03"},
        RefusedFile{"short_time_signature", one_track({meta(0, 0x58, {4, 2, 24})}), "Expected 0x04"},
        RefusedFile{"long_key_signature", one_track({meta(0, 0x59, {0, 0, 0})}), "Expected 0x02"},
        RefusedFile{"unknown_meta", one_track({meta(0, 0x30, {1})}), "  Unknown meta event, panicking!"},
        RefusedFile{"meta_type_with_top_bit", one_track({meta(0, 0x85, {1})}),
                    "  Unknown meta event, panicking!"},
        RefusedFile{"system_common_status", one_track({A_NOTE, event(0, {0xF1, 0x35})}),
                    "Unknown event 15 from 241, corrupt MIDI file? Panicking!"},
        RefusedFile{"data_before_any_status", one_track({event(0, {0x40, 0x10})}),
                    "Unknown event 4 from 64, corrupt MIDI file? Panicking!"},
        RefusedFile{"four_byte_delta_time", one_track({{0x80, 0x80, 0x80, 0x80, 0x00}}),
                    "Found 4 bytes of delta time without a 0 MSB"},
        RefusedFile{"four_byte_meta_length", one_track({{0x00, 0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x00}}),
                    "Found 4 bytes of delta time without a 0 MSB"},
        RefusedFile{"division_zero", file(0, {A_NOTE}),
                    "MIDI file score.mid has a division of 0 ticks per quarter note"},
        RefusedFile{"tempo_zero", one_track({tempo(0), A_NOTE}),
                    "MIDI file score.mid has a tempo of 0 microseconds per quarter note"}),
    [](const auto& info) { return std::string(info.param.label); });

// Every read stops at the end of the bytes, or of the track chunk it is in.
INSTANTIATE_TEST_SUITE_P(
    Truncated, RefusedFileTest,
    ::testing::Values(
        RefusedFile{"header_fields_cut", join({text("MThd"), big_endian(6, 4), {0, 1, 0}}), TRUNCATED},
        RefusedFile{"announced_track_missing", join({header(2, 96), track(A_NOTE)}), TRUNCATED},
        RefusedFile{"chunk_type_cut", join({header(1, 96), text("MTr")}), TRUNCATED},
        RefusedFile{"chunk_length_cut", join({header(1, 96), text("MTrk"), {0, 0}}), TRUNCATED},
        RefusedFile{"chunk_length_past_the_end",
                    join({header(1, 96), text("MTrk"), big_endian(9, 4), A_NOTE}), TRUNCATED},
        RefusedFile{"chunk_length_near_four_gigabytes",
                    join({header(1, 96), text("MTrk"), big_endian(0xFFFFFFFF, 4), A_NOTE}), TRUNCATED},
        RefusedFile{"delta_time_cut", one_track({{0x81}}), TRUNCATED},
        RefusedFile{"status_missing", one_track({{0x00}}), TRUNCATED},
        RefusedFile{"note_velocity_missing", one_track({{0x00, 0x90, 0x3C}}), TRUNCATED},
        RefusedFile{"running_status_data_missing", one_track({note_on(0, 60), {0x10, 0x3C}}), TRUNCATED},
        RefusedFile{"channel_pressure_data_missing", one_track({A_NOTE, {0x00, 0xD0}}), TRUNCATED},
        RefusedFile{"meta_type_missing", one_track({{0x00, 0xFF}}), TRUNCATED},
        RefusedFile{"meta_length_missing", one_track({{0x00, 0xFF, 0x03}}), TRUNCATED},
        RefusedFile{"meta_length_cut", one_track({{0x00, 0xFF, 0x03, 0x81}}), TRUNCATED},
        RefusedFile{"track_name_longer_than_chunk", one_track({{0x00, 0xFF, 0x03, 0x0A}, text("Bas")}),
                    TRUNCATED},
        RefusedFile{"text_length_near_four_gigabytes",
                    one_track({{0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}}), TRUNCATED},
        RefusedFile{"tempo_value_cut", one_track({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1}}), TRUNCATED},
        RefusedFile{"time_signature_cut", one_track({{0x00, 0xFF, 0x58, 0x04, 0x04}}), TRUNCATED},
        // The chunk ends inside the note; its bytes must not be taken from the next chunk.
        RefusedFile{"event_running_into_the_next_chunk",
                    join({header(2, 96), track({0x00, 0x90, 0x3C}), track(join({{0x64}, A_NOTE}))}),
                    TRUNCATED},
        RefusedFile{"empty_track_chunk", join({header(2, 96), track({}), track(A_NOTE)}), TRUNCATED}),
    [](const auto& info) { return std::string(info.param.label); });

// Events the subset leaves out on purpose stop the run with a report of their location alone.
class UnsupportedEventTest : public ::testing::TestWithParam<Bytes> {};

// The whole text is just the error line with the parser's file and a line number, with no message,
// unlike the refused files above.
TEST_P(UnsupportedEventTest, IsReportedByLocationOnly) {
    const FatalReport report = capture_report([] { parse_midi(one_track({A_NOTE, GetParam()})); });
    EXPECT_EQ(report.caption, "Error");
    EXPECT_THAT(report.text,
                ::testing::MatchesRegex("Error in file src\\\\util\\\\music\\\\midi\\.cpp:[0-9]+\n"));
}

// Sequence number, instrument name, lyric, marker, cue point, channel prefix, SMPTE offset and
// sequencer-specific meta events, then program change on two channels; meta 0x30 above, by
// contrast, is refused with a message.
INSTANTIATE_TEST_SUITE_P(Events, UnsupportedEventTest,
                         ::testing::Values(meta(0, 0x00, {0, 1}), meta(0, 0x04, text("Piano")),
                                           meta(0, 0x05, text("la")), meta(0, 0x06, text("Verse")),
                                           meta(0, 0x07, text("Cue")), meta(0, 0x20, {0}),
                                           meta(0, 0x54, {0, 0, 0, 0, 0}), meta(0, 0x7F, {0x41}),
                                           event(0, {0xC0, 5}), event(0, {0xC9, 0})));

TEST(MidiParse, TimesAreTicksOverTheDivision) {
    // Delta times add up across notes: ticks 144, 192, 216 and 240 over 96 give 1.5, 2, 2.25 and
    // 2.5, with releases negated.
    const MidiFile midi =
        parse_midi(one_track({note_on(144, 60), note_off(48, 60), note_on(24, 62), note_off(24, 62)}));
    ASSERT_EQ(midi.tracks.size(), 1u);
    ASSERT_EQ(midi.tracks[0].notes.size(), 2u);
    EXPECT_EQ(midi.tracks[0].notes[0].events, (std::vector<float>{1.5f, -2.0f}));
    EXPECT_EQ(midi.tracks[0].notes[1].events, (std::vector<float>{2.25f, -2.5f}));
}

TEST(MidiParse, TempoIsRoundedToTwoDecimalsAndTheLastOneWins) {
    // With no tempo event the score defaults to 120.
    EXPECT_EQ(parse_midi(one_track({A_NOTE})).bpm, 120.0f);
    // Beats a minute are 60,000,000 over the tempo's microseconds per quarter note, so 500000
    // gives 120.
    EXPECT_EQ(parse_midi(one_track({tempo(500000), A_NOTE})).bpm, 120.0f);
    EXPECT_EQ(parse_midi(one_track({tempo(413793), A_NOTE})).bpm, 145.0f);
    EXPECT_EQ(parse_midi(one_track({tempo(470000), A_NOTE})).bpm, 127.66f);  // 127.6595...
    EXPECT_EQ(parse_midi(one_track({tempo(333333), A_NOTE})).bpm, 180.0f);   // 180.00018
    // A tempo track without notes is dropped, but its tempo counts; a later one replaces it.
    const MidiFile midi =
        parse_midi(file(96, {join({tempo(500000), tempo(600000, 96)}), join({tempo(413793), A_NOTE})}));
    // The first track sets 500000 then 600000 but has no notes; the second track's 413793 is read
    // last, giving 145.
    EXPECT_EQ(midi.bpm, 145.0f);
    EXPECT_EQ(midi.tracks.size(), 1u);
}

TEST(MidiParse, KeepsOnlyTracksWithNotesInFileOrder) {
    // Only the first track has no note event, so three of four remain, in file order, and the
    // unnamed one has no name rather than an empty one.
    const MidiFile midi = parse_midi(file(
        96, {
                join({track_name("Tempo"), tempo(413793), time_signature(), end_of_track()}),
                join({track_name("Drums"), A_NOTE, end_of_track()}),
                join({meta(0, 0x01, text("no name")), note_off(0, 40)}),  // a note-off alone is a note event
                join({track_name("Bass"), note_on(0, 36), note_off(96, 36)}),
            }));
    ASSERT_EQ(midi.tracks.size(), 3u);
    EXPECT_EQ(midi.tracks[0].name, "Drums");
    EXPECT_EQ(midi.tracks[1].name, std::nullopt);
    EXPECT_EQ(midi.tracks[2].name, "Bass");
}

TEST(MidiParse, TrackNameEndsAtAZeroByte) {
    // The name's meta event holds 'Bass', a zero byte and more text; reading stops at the zero,
    // and the note after it is still read at its usual time.
    const MidiFile midi =
        parse_midi(one_track({meta(0, 0x03, join({text("Bass"), {0}, text("xyz")})), A_NOTE}));
    EXPECT_EQ(midi.tracks.at(0).name, "Bass");
    EXPECT_EQ(midi.tracks.at(0).notes.at(0).events, (std::vector<float>{0.0f, -1.0f}));
}

TEST(MidiParse, SkipsEventsItDoesNotUse) {
    const MidiFile midi = parse_midi(one_track({
        meta(0, 0x01, text("text")), meta(0, 0x02, text("(c)")), time_signature(), meta(0, 0x59, {0, 0}),
        event(0, {0xE0, 0x00, 0x40}),  // pitch bend
        event(0, {0xA0, 60, 10}),      // key pressure
        event(0, {0xB0, 7, 100}),      // control change
        event(0, {0xD0, 20}),          // channel pressure
        note_on(96, 60), note_off(96, 60), end_of_track(), note_on(96, 62),
        note_off(96, 62),  // reading goes on to the chunk's end
    }));
    ASSERT_EQ(midi.tracks.size(), 1u);
    ASSERT_EQ(midi.tracks[0].notes.size(), 2u);
    EXPECT_EQ(midi.tracks[0].notes[0].events, (std::vector<float>{1.0f, -2.0f}));
    EXPECT_EQ(midi.tracks[0].notes[1].events, (std::vector<float>{3.0f, -4.0f}));
}

TEST(MidiParse, RunningStatusAndChannelsShareTheTracksNotes) {
    // Releases arrive on a channel other than the presses' yet end the same notes, since a track's
    // notes are shared across channels.
    const MidiFile midi = parse_midi(one_track({
        note_on(0, 60, 100, 3),
        {0x60, 62, 90},  // running status: a second note on, 96 ticks later
        note_off(96, 60, 9),
        event(0, {0x99, 62, 0}),  // velocity 0 releases
    }));
    const auto& notes = midi.tracks.at(0).notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].number, 60);
    EXPECT_EQ(notes[0].name, "C5");
    // Note 60 is pressed at 0 and released at beat 2; note 62 is pressed at 1 by running status
    // and released at 2 by a zero-velocity press.
    EXPECT_EQ(notes[0].events, (std::vector<float>{0.0f, -2.0f}));
    EXPECT_EQ(notes[1].events, (std::vector<float>{1.0f, -2.0f}));
    // No query has run yet, so the trigger cursor is still -1.
    EXPECT_EQ(notes[1].trigger_cursor, -1);
}

TEST(MidiParse, PressesAndReleasesAlternate) {
    // A second press before the release, and a second release, are dropped.
    const MidiFile repeated =
        parse_midi(one_track({note_on(96, 60), note_on(48, 60), note_off(48, 60), note_off(48, 60)}));
    EXPECT_EQ(repeated.tracks.at(0).notes.at(0).events, (std::vector<float>{1.0f, -2.0f}));

    // A release at beat 0 is stored as -0, which counts as a press: the next release is kept.
    const MidiFile at_zero = parse_midi(one_track({note_off(0, 61), note_off(96, 61), note_on(96, 61)}));
    const std::vector<float>& events = at_zero.tracks.at(0).notes.at(0).events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], 0.0f);
    // signbit tells -0 from +0, which compare equal.
    EXPECT_TRUE(std::signbit(events[0]));
    EXPECT_EQ(events[1], -1.0f);
    EXPECT_EQ(events[2], 2.0f);
}

TEST(MidiHelpers, ReadVariableLengthQuantities) {
    // Seven bits per byte, with the high bit set on every byte but the last: 0xC0 0x00 is 0x40
    // shifted left 7, 0x2000, and four bytes give at most 0x0FFFFFFF.
    const std::vector<std::pair<Bytes, uint32_t>> cases = {{{0x00}, 0},
                                                           {{0x7F}, 127},
                                                           {{0x81, 0x00}, 128},
                                                           {{0xC0, 0x00}, 0x2000},
                                                           {{0xFF, 0x7F}, 0x3FFF},
                                                           {{0x81, 0x80, 0x00}, 0x4000},
                                                           {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF}};
    for (const auto& [bytes, value] : cases) {
        // A trailing 0x55 checks that reading stops at the byte with its top bit clear rather than
        // at the buffer's end.
        Bytes with_next = join({bytes, {0x55}});
        // The cursor is the buffer, its size, the starting position and the file name used in
        // reports.
        MidiCursor cursor{with_next.data(), with_next.size(), 0, "x"};
        EXPECT_EQ(read_vlq(cursor), value);
        EXPECT_EQ(cursor.position, bytes.size());
    }
}

TEST(MidiHelpers, ReadBigEndianIntegersOfOneToFourBytes) {
    const Bytes bytes{0x12, 0x34, 0x56, 0x78, 0x9A};
    for (int count = 1; count <= 4; ++count) {
        // Reading starts at position 1, so the first byte 0x12 is never taken, and the cursor
        // moves on by exactly count bytes.
        MidiCursor cursor{bytes.data(), bytes.size(), 1, "x"};
        const uint32_t expected[] = {0, 0x34, 0x3456, 0x345678, 0x3456789A};
        EXPECT_EQ(read_be(cursor, count), expected[count]);
        EXPECT_EQ(cursor.position, size_t(1 + count));
    }
    // Counts outside 1 to 4, including a negative one, are reported.
    for (int count : {0, 5, -1}) {
        MidiCursor cursor{bytes.data(), bytes.size(), 0, "x"};
        EXPECT_EQ(report_message(capture_report([&] { read_be(cursor, count); })),
                  "bytes must be in range 1..4!");
    }
}

TEST(MidiHelpers, RefuseAMissingBuffer) {
    // A null buffer is refused even with a nonzero size.
    MidiCursor cursor{nullptr, 4, 0, "x"};
    EXPECT_EQ(report_message(capture_report([&] { read_vlq(cursor); })), "NULL-buffer specified");
    EXPECT_EQ(report_message(capture_report([&] { read_be(cursor, 2); })), "NULL-buffer specified");
}

TEST(MidiHelpers, NeverReadPastTheEnd) {
    const Bytes bytes{0x81, 0x81, 0x12};
    // 0x81 0x81 asks for a third byte, which lies at index 2, outside the size.
    MidiCursor cursor{bytes.data(), 2, 0, "data/x.mid"};  // the last byte lies beyond the end
    EXPECT_EQ(report_message(capture_report([&] { read_vlq(cursor); })), "MIDI file data/x.mid is truncated");
    // Position 3 already lies past the size of 2, so even a one-byte read is refused.
    MidiCursor past{bytes.data(), 2, 3, "data/x.mid"};
    EXPECT_EQ(report_message(capture_report([&] { read_be(past, 1); })), "MIDI file data/x.mid is truncated");
}

TEST(MidiHelpers, MetaStringsStopAtAZeroByteAndAreReadOnce) {
    const Bytes bytes = join({text("Bass"), {0}, text("xy"), {0x42}});
    MidiCursor cursor{bytes.data(), bytes.size(), 0, "x"};
    std::optional<std::string> name;
    // The length of 7 spans 'Bass', the zero and 'xy'; the name stops at the zero, but the cursor
    // moves over all 7, leaving it on 0x42.
    EXPECT_TRUE(read_meta_string(name, cursor, 7));
    EXPECT_EQ(name, "Bass");
    EXPECT_EQ(cursor.position, 7u);

    MidiCursor again{bytes.data(), bytes.size(), 0, "x"};
    // Reading into a name that already holds a value returns false.
    EXPECT_FALSE(read_meta_string(name, again, 4));
    std::optional<std::string> empty;
    // A zero length returns false and leaves the name unset.
    EXPECT_FALSE(read_meta_string(empty, again, 0));
    EXPECT_EQ(empty, std::nullopt);
}

TEST(MidiHelpers, NoteNames) {
    const std::vector<std::pair<int, const char*>> names = {
        {0, "C0"},  {1, "C#0"}, {2, "D0"},   {3, "D#0"},  {4, "E0"},   {5, "F0"},
        {6, "F#0"}, {7, "G0"},  {8, "G#0"},  {9, "A0"},   {10, "A#0"}, {11, "B0"},
        {12, "C1"}, {60, "C5"}, {61, "C#5"}, {70, "A#5"}, {127, "G10"}};
    // The octave is the number divided by 12 and the pitch is the remainder, so 60 is C5 and 127,
    // ten twelves and 7, is G10.
    for (const auto& [number, name] : names) EXPECT_EQ(note_name(uint8_t(number)), name) << number;
}

}  // namespace
