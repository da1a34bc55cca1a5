#pragma once
// The score: a Standard MIDI File, in the subset the show's score uses, read into tracks that hold
// the press and release times of every note number in beats (one beat is a quarter note), and the
// file's tempo. Anything outside the subset, and any file that is damaged, is a fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/music/modulators/modulator.h"

class MidiNote {
public:
    explicit MidiNote(uint8_t number);

    // Appends a press (+time) or a release (-time) unless the last event is of the same kind, so
    // the list alternates. A release at beat 0 is stored as -0, which counts as a press here.
    void record(float time, bool press);

    // The trigger flag at `now`: true once per press, at the first call after its time, if the
    // press is still the latest event passed and a later event exists. Calls must move forward
    // in time, since the cursor never moves back.
    bool advance_trigger(float now);

    uint8_t number;
    std::string name;
    std::vector<float> events;    // +time for a press, -time for a release
    int32_t trigger_cursor = -1;  // index of the last press reported
};

class MidiTrack {
public:
    // The note of that number, appended at its first use.
    MidiNote& note(uint8_t number);
    // The first note of that name, or null.
    const MidiNote* find_note(const std::string& note_name) const;
    // One trigger flag per note, in note order.
    std::vector<bool> get_note_states(float now);

    std::optional<std::string> name;  // a track without a name event matches no name
    std::vector<MidiNote> notes;      // in order of first occurrence
    std::vector<std::unique_ptr<Modulator>> modulators;
};

class MidiFile {
public:
    // Reads the file through the datafile; valid() is false when it can't be found.
    explicit MidiFile(const std::string& path);
    // Parses bytes held by the caller; `name` names the file in reports.
    MidiFile(const uint8_t* bytes, size_t size, const std::string& name);

    bool valid() const { return valid_; }
    // The first track of that name, or null.
    MidiTrack* find_track(const std::string& track_name);
    // Every note's trigger flags as before the first call: a show that starts over sees them again.
    void rewind_triggers();

    std::vector<MidiTrack> tracks;  // the tracks with note events, in file order
    float bpm = 120.0f;             // the last tempo event wins

private:
    void parse(const uint8_t* bytes, size_t size, const std::string& name);
    bool valid_ = false;
};

// Parser helpers. Every read stays below `end` (the end of the file or of the track chunk being
// read) and reports the file truncated rather than go past it.
struct MidiCursor {
    const uint8_t* bytes;
    size_t end;
    size_t position;
    std::string file_name;
};

// A variable-length quantity of up to four bytes.
uint32_t read_vlq(MidiCursor& cursor);
// A big-endian unsigned integer of `count` bytes, 1 to 4.
uint32_t read_be(MidiCursor& cursor, int count);
// "C5" for note 60, "C#5" for 61; the octave is number / 12.
std::string note_name(uint8_t number);
// Copies `length` bytes as text (a zero byte ends it early) and moves past them. False, reading
// nothing, when `destination` already holds a text or the length is 0.
bool read_meta_string(std::optional<std::string>& destination, MidiCursor& cursor, uint32_t length);
