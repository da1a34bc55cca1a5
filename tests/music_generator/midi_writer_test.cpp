/*
 * Tests the MIDI writer against the separately written reader: variable-length quantities byte by
 * byte, the header and MTrk chunk layout, the conductor track's meta events, the order and
 * encoding of a track's events, and how finish_track cleans a note list. small_score builds the
 * one fixture most tests write and read back; the name test changes it before writing. Errors are
 * checked as exceptions: std::out_of_range for an oversized quantity and std::invalid_argument for
 * an unnamed track.
 */
#include "midi_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "midi_reader.h"

namespace {

struct VlqCase {
    uint32_t value;
    std::vector<uint8_t> bytes;
};

// Cases sit at each byte-count boundary; e.g. 0x2000 splits into seven-bit groups 0x40 and 0x00,
// and the first gets the continuation bit, giving C0 00. 0x0FFFFFFF is the largest value that fits
// four bytes.
TEST(MidiWriterTest, EncodesVariableLengthQuantitiesMostSignificantGroupFirst) {
    const VlqCase cases[] = {
        {0x00000000, {0x00}},
        {0x00000040, {0x40}},
        {0x0000007F, {0x7F}},
        {0x00000080, {0x81, 0x00}},
        {0x00002000, {0xC0, 0x00}},
        {0x00003FFF, {0xFF, 0x7F}},
        {0x00004000, {0x81, 0x80, 0x00}},
        {0x00100000, {0xC0, 0x80, 0x00}},
        {0x001FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x00200000, {0x81, 0x80, 0x80, 0x00}},
        {0x08000000, {0xC0, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const VlqCase& vlq : cases) {
        // The 0xAA prefix checks that append_vlq adds to the vector rather than replacing it.
        std::vector<uint8_t> out = {0xAA};  // appends, keeping what is there
        append_vlq(out, vlq.value);
        std::vector<uint8_t> expected = {0xAA};
        expected.insert(expected.end(), vlq.bytes.begin(), vlq.bytes.end());
        EXPECT_EQ(out, expected) << std::hex << vlq.value;
    }
    std::vector<uint8_t> out;
    EXPECT_THROW(append_vlq(out, 0x10000000), std::out_of_range);
}

// A score small enough to check byte by byte: one track with two notes, a controller and a bend.
Score small_score() {
    // The second field is the channel: the events read back carry status nibble 3.
    Track track{"Lead", 3, InstrumentKind::melodica, {}, {}, {}};
    // Notes are {tick, length, pitch, velocity}; the second starts on the tick the first ends.
    track.notes = {{0, 480, 60, 100}, {480, 240, 60, 90}};
    track.controls = {{240, CONTROLLER_BRIGHTNESS, 64}};
    track.bends = {{720, -8192}};
    // 413793 is the tempo written to the 0x51 event and 4 * 480 the tick where every track ends,
    // as the tests below check.
    Score score{"Title", 413793, 4 * 480, 0, true, {track}};
    finish_track(score.tracks[0]);
    return score;
}

TEST(MidiWriterTest, WritesTheHeaderAndOneLengthPrefixedChunkPerTrack) {
    const std::vector<uint8_t> file = write_midi_file(small_score());
    // Format 1, two tracks (the conductor plus Lead), and division 0x01E0, which is 480 ticks per
    // beat.
    const std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    ASSERT_GE(file.size(), header.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + long(header.size())), header);

    // The chunks follow one another exactly to the end of the file.
    size_t at = header.size();
    int chunks = 0;
    while (at < file.size()) {
        ASSERT_LE(at + 8, file.size());
        EXPECT_EQ(std::string(file.begin() + long(at), file.begin() + long(at) + 4), "MTrk");
        // Chunk lengths are four bytes, high byte first, and count only the bytes after the 8-byte
        // chunk header.
        const uint32_t length = uint32_t(file[at + 4]) << 24 | uint32_t(file[at + 5]) << 16 |
                                uint32_t(file[at + 6]) << 8 | file[at + 7];
        at += 8 + length;
        // Every chunk ends with its end-of-track event.
        ASSERT_LE(at, file.size());
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + long(at) - 3, file.begin() + long(at)),
                  (std::vector<uint8_t>{0xFF, 0x2F, 0x00}));
        ++chunks;
    }
    EXPECT_EQ(at, file.size());
    // Two chunks: the conductor track and the one score track.
    EXPECT_EQ(chunks, 2);
}

TEST(MidiWriterTest, ConductorTrackCarriesTitleMeterKeyAndTempo) {
    const MidiContents midi = read_midi(write_midi_file(small_score()));
    ASSERT_EQ(midi.tracks.size(), 2u);
    const std::vector<MidiEvent>& events = midi.tracks[0].events;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(track_name(midi.tracks[0]), "Title");
    EXPECT_EQ(events[1].meta_type, 0x58);
    // Time signature 4/4: the denominator is written as a power of two, followed by 24 clocks per
    // click and 8 thirty-second notes per beat.
    EXPECT_EQ(events[1].data, (std::vector<uint8_t>{4, 2, 24, 8}));
    EXPECT_EQ(events[2].meta_type, 0x59);
    // Key signature: no sharps or flats, minor.
    EXPECT_EQ(events[2].data, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(events[3].meta_type, 0x51);
    // 0x065061 is 6 * 65536 + 0x50 * 256 + 0x61 = 413793 microseconds per beat.
    EXPECT_EQ(events[3].data, (std::vector<uint8_t>{0x06, 0x50, 0x61}));  // 413793
    // The end of track marks the score's length.
    EXPECT_EQ(events[4].meta_type, 0x2F);
    EXPECT_EQ(events[4].tick, 4u * 480u);
}

TEST(MidiWriterTest, TrackEventsReadBackInTimeOrderWithReleasesBeforePresses) {
    const MidiContents midi = read_midi(write_midi_file(small_score()));
    ASSERT_EQ(midi.tracks.size(), 2u);
    const MidiTrackChunk& track = midi.tracks[1];
    EXPECT_EQ(track_name(track), "Lead");
    struct Expected {
        uint32_t tick;
        uint8_t status;
        std::vector<uint8_t> data;
    };
    // Releases are written as note-off with velocity 64, and a release comes before other events
    // on the same tick, including the bend at 720.
    const Expected expected[] = {
        {0, 0x93, {60, 100}},
        {240, 0xB3, {CONTROLLER_BRIGHTNESS, 64}},
        // The first stroke ends on the tick the second begins: its release comes first.
        {480, 0x83, {60, 64}},
        {480, 0x93, {60, 90}},
        {720, 0x83, {60, 64}},
        {720, 0xE3, {0x00, 0x00}},  // full bend down: 0 as 14 bits, low seven first
    };
    ASSERT_EQ(track.events.size(), std::size(expected) + 2);  // plus name and end of track
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Index 0 is the track name, so expected[i] is matched against event i + 1.
        const MidiEvent& event = track.events[i + 1];
        EXPECT_EQ(event.tick, expected[i].tick) << i;
        EXPECT_EQ(event.status, expected[i].status) << i;
        EXPECT_EQ(event.data, expected[i].data) << i;
    }
    EXPECT_EQ(track.events.back().tick, 4u * 480u);
}

TEST(MidiWriterTest, FinishTrackShortensANoteStruckAgainAndDropsDuplicates) {
    Track track{"Bass", 0, InstrumentKind::bass, {}, {}, {}};
    // Notes are out of order, and the two at tick 480 share a pitch and differ only in velocity.
    track.notes = {{480, 100, 40, 90}, {0, 960, 40, 100}, {480, 100, 40, 80}, {0, 960, 45, 100}};
    finish_track(track);
    ASSERT_EQ(track.notes.size(), 3u);
    EXPECT_EQ(track.notes[0].tick, 0u);
    EXPECT_EQ(track.notes[0].pitch, 40);
    EXPECT_EQ(track.notes[0].length, 480u);  // cut where the pitch is struck again
    EXPECT_EQ(track.notes[1].pitch, 45);
    EXPECT_EQ(track.notes[1].length, 960u);  // another pitch rings on
    EXPECT_EQ(track.notes[2].tick, 480u);
    EXPECT_EQ(track.notes[2].velocity, 90);  // the first of the two identical strokes stays
}

TEST(MidiWriterTest, RefusesATrackWithoutName) {
    Score score = small_score();
    score.tracks[0].name.clear();
    EXPECT_THROW(write_midi_file(score), std::invalid_argument);
}

}  // namespace
