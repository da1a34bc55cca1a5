#pragma once
// A small Standard MIDI File reader for the tests, written apart from the generator's writer so
// that the two check each other. It keeps every event as it stands in the file.
#include <cstdint>
#include <string>
#include <vector>

struct MidiEvent {
    uint32_t tick;              // absolute, from the start of the track
    uint8_t status;             // 0xFF for meta events, else the channel status byte
    uint8_t meta_type;          // meta events only
    std::vector<uint8_t> data;  // data bytes (meta: the payload)
};

struct MidiTrackChunk {
    std::vector<MidiEvent> events;
};

struct MidiContents {
    int format;
    int declared_tracks;
    int division;
    std::vector<MidiTrackChunk> tracks;
};

// Throws std::runtime_error on anything malformed: bad chunk names, lengths past the end, a
// quantity of more than four bytes, events that run past their chunk.
MidiContents read_midi(const std::vector<uint8_t>& bytes);

// The text of the track's name event, or "" when it has none.
std::string track_name(const MidiTrackChunk& track);

struct ReadNote {
    uint32_t tick;
    uint32_t length;
    int pitch;
};

// The track's notes, pairing each press with the next release of its pitch.
std::vector<ReadNote> read_notes(const MidiTrackChunk& track);
