// The composed score, read back from the MIDI file the show will load: what the show relies on
// (names, notes, tempo, the events it can parse) and what makes the piece hang together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "composition.h"
#include "midi_reader.h"
#include "midi_writer.h"
#include "track_names.h"
#include "util/music/voice_phrases.h"

namespace {

constexpr double TICKS = 480.0;

const MidiContents& piece() {
    static const MidiContents contents = read_midi(write_midi_file(compose_score()));
    return contents;
}

const MidiTrackChunk* find_chunk(const std::string& name) {
    for (const MidiTrackChunk& track : piece().tracks)
        if (track_name(track) == name) return &track;
    return nullptr;
}

double beat(uint32_t tick) { return tick / TICKS; }

// Pitches in the order of their first press, as the show numbers a track's notes.
std::vector<int> pitches_in_order_of_appearance(const MidiTrackChunk& track) {
    std::vector<int> order;
    for (const ReadNote& note : read_notes(track))
        if (std::find(order.begin(), order.end(), note.pitch) == order.end()) order.push_back(note.pitch);
    return order;
}

TEST(ScoreTest, IsAFormatOneFileAtFourHundredEightyTicksPerBeat) {
    EXPECT_EQ(piece().format, 1);
    EXPECT_EQ(piece().division, 480);
    EXPECT_EQ(size_t(piece().declared_tracks), piece().tracks.size());
}

TEST(ScoreTest, TempoIsOneEventThatTheShowRoundsTo145) {
    std::vector<uint32_t> tempos;
    for (const MidiTrackChunk& track : piece().tracks)
        for (const MidiEvent& event : track.events)
            if (event.status == 0xFF && event.meta_type == 0x51) {
                ASSERT_EQ(event.data.size(), 3u);
                tempos.push_back(uint32_t(event.data[0]) << 16 | uint32_t(event.data[1]) << 8 |
                                 event.data[2]);
            }
    ASSERT_EQ(tempos.size(), 1u);
    EXPECT_EQ(tempos[0], 413793u);
    EXPECT_EQ(std::floor(60e6 / tempos[0] * 100.0 + 0.5) / 100.0, 145.0);
}

TEST(ScoreTest, UsesOnlyEventsTheShowParses) {
    const std::set<int> meta_types = {0x03, 0x51, 0x58, 0x59, 0x2F};
    const std::set<int> channel_kinds = {0x8, 0x9, 0xB, 0xD, 0xE};
    for (const MidiTrackChunk& track : piece().tracks) {
        int names = 0;
        for (const MidiEvent& event : track.events) {
            if (event.status == 0xFF) {
                EXPECT_TRUE(meta_types.count(event.meta_type)) << "meta type " << int(event.meta_type);
                names += event.meta_type == 0x03;
                if (event.meta_type == 0x03) {
                    EXPECT_FALSE(event.data.empty());
                }
            } else {
                EXPECT_TRUE(channel_kinds.count(event.status >> 4)) << "status " << int(event.status);
            }
        }
        EXPECT_EQ(names, 1) << track_name(track);
        ASSERT_FALSE(track.events.empty());
        EXPECT_EQ(track.events.back().meta_type, 0x2F);
    }
}

TEST(ScoreTest, EveryTrackButTheConductorIsNamedUniquelyAndHasNotes) {
    ASSERT_GE(piece().tracks.size(), 2u);
    EXPECT_TRUE(read_notes(piece().tracks[0]).empty());
    std::set<std::string> names;
    for (size_t i = 1; i < piece().tracks.size(); ++i) {
        const std::string name = track_name(piece().tracks[i]);
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_FALSE(read_notes(piece().tracks[i]).empty()) << name;
    }
    for (const char* required : {TRACK_INTRO_DRUMS, TRACK_SKULLSNAPS, TRACK_BASS, TRACK_CHORDS, TRACK_LEAD,
                                 TRACK_PERCUSSION, TRACK_DRUMS})
        EXPECT_TRUE(names.count(required)) << required;
}

TEST(ScoreTest, EveryPressHasItsOwnReleaseSoTheShowSeesEachOne) {
    // The show drops a press while its pitch still sounds and a release while it is silent, and
    // reports a press only if it lasts into a later frame: presses and releases must alternate
    // per pitch, each note lasting a good part of a beat.
    for (const MidiTrackChunk& track : piece().tracks) {
        std::map<int, bool> sounding;
        for (const MidiEvent& event : track.events) {
            const int kind = event.status >> 4;
            if (kind != 0x8 && kind != 0x9) continue;
            const bool press = kind == 0x9 && event.data[1] != 0;
            EXPECT_NE(sounding[event.data[0]], press)
                << track_name(track) << " pitch " << int(event.data[0]) << " at beat " << beat(event.tick);
            sounding[event.data[0]] = press;
        }
        for (const ReadNote& note : read_notes(track))
            EXPECT_GE(note.length, TICKS / 10) << track_name(track) << " at beat " << beat(note.tick);
    }
}

TEST(ScoreTest, LastsTwoHundredFiftySixBeats) {
    uint32_t last_release = 0;
    for (const MidiTrackChunk& track : piece().tracks) {
        EXPECT_EQ(track.events.back().tick, 256u * 480u) << track_name(track);
        for (const ReadNote& note : read_notes(track))
            last_release = std::max(last_release, note.tick + note.length);
    }
    EXPECT_LE(last_release, 256u * 480u);
    EXPECT_GE(last_release, 252u * 480u);
}

TEST(ScoreTest, IntroDrumsStrikeC5OnTheThirdBeatOfEveryBarUntilBeat80) {
    const MidiTrackChunk* track = find_chunk(TRACK_INTRO_DRUMS);
    ASSERT_NE(track, nullptr);
    std::set<int> bars_with_drop;
    int presses = 0;
    for (const ReadNote& note : read_notes(*track)) {
        if (note.pitch != 60) continue;
        ++presses;
        EXPECT_GT(beat(note.tick), 0.0);  // a press at beat 0 would never be reported
        EXPECT_LT(beat(note.tick), 80.0);
        if (std::fmod(beat(note.tick), 4.0) == 2.0) bars_with_drop.insert(int(beat(note.tick) / 4));
    }
    EXPECT_EQ(bars_with_drop.size(), 20u);
    // Besides the drops, some syncopated pickups.
    EXPECT_GT(presses, 20);
}

TEST(ScoreTest, SkullsnapsHitsTheNotesTheFloorHopsOnBetweenBeats64And116) {
    const MidiTrackChunk* track = find_chunk(TRACK_SKULLSNAPS);
    ASSERT_NE(track, nullptr);
    const std::vector<int> order = pitches_in_order_of_appearance(*track);
    ASSERT_GE(order.size(), 4u);
    std::map<int, int> presses;
    for (const ReadNote& note : read_notes(*track)) {
        EXPECT_GE(beat(note.tick), 64.0);
        EXPECT_LE(beat(note.tick + note.length), 116.0);
        ++presses[note.pitch];
    }
    // The floor hops on the first, second and fourth note; each keeps coming back.
    for (size_t index : {0u, 1u, 3u}) EXPECT_GE(presses[order[index]], 10) << "note " << index;
    // The first two are struck in the scene's first bar.
    EXPECT_EQ(beat(read_notes(*track).front().tick), 64.0);
}

TEST(ScoreTest, MelodicPartsRestWhileAVoiceSpeaks) {
    for (const char* name : {TRACK_LEAD, TRACK_SIREN}) {
        const MidiTrackChunk* track = find_chunk(name);
        ASSERT_NE(track, nullptr);
        for (const ReadNote& note : read_notes(*track)) {
            const double from = beat(note.tick) * 60.0 / 145.0;
            const double to = beat(note.tick + note.length) * 60.0 / 145.0;
            for (const VoicePhrase& phrase : VOICE_PHRASES) {
                const double start = phrase.start_seconds + VOICE_PHRASE_DELAY_SECONDS;
                EXPECT_FALSE(from < start + phrase.duration_seconds && start < to)
                    << name << " note at beat " << beat(note.tick) << " over \"" << phrase.text << "\"";
            }
        }
    }
}

}  // namespace
