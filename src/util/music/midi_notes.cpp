// The notes of a track: recording presses and releases, and the trigger flags scenes poll.
#include <cmath>

#include "util/music/midi.h"

MidiNote::MidiNote(uint8_t number) : number(number), name(note_name(number)) {}

void MidiNote::record(float time, bool press) {
    const bool last_is_release = !events.empty() && events.back() < 0.0f;
    // Example: with events [1, -2], record(3, false) is dropped since a release is last, while
    // record(3, true) appends 3.
    if (events.empty() || press == last_is_release) events.push_back(press ? time : -time);
}

bool MidiNote::advance_trigger(float now) {
    const int32_t count = int32_t(events.size());
    int32_t passed = trigger_cursor + 1;  // one past the last event whose time has passed
    while (passed < count && std::fabs(events[size_t(passed)]) < now) ++passed;
    const int32_t latest = passed - 1;
    // Example: events [1, -2, 3], cursor -1, now 1.5: passed is 1, latest 0 is a press and a later
    // event exists, so true and the cursor becomes 0; at now 1.7 latest is still 0, so false. The
    // last event never triggers.
    if (trigger_cursor >= latest || passed == count || !(events[size_t(latest)] > 0.0f)) return false;
    trigger_cursor = latest;
    return true;
}

MidiNote& MidiTrack::note(uint8_t number) {
    for (MidiNote& note : notes)
        if (note.number == number) return note;
    // emplace_back may reallocate, so references returned by earlier calls can dangle.
    notes.emplace_back(number);
    return notes.back();
}

const MidiNote* MidiTrack::find_note(const std::string& note_name) const {
    for (const MidiNote& note : notes)
        if (note.name == note_name) return &note;
    return nullptr;
}

std::vector<bool> MidiTrack::get_note_states(float now) {
    std::vector<bool> states;
    states.reserve(notes.size());
    // Each call moves every note's cursor, so the flags are meant to be read once per frame.
    for (MidiNote& note : notes) states.push_back(note.advance_trigger(now));
    return states;
}

void MidiFile::rewind_triggers() {
    for (MidiTrack& track : tracks)
        for (MidiNote& note : track.notes) note.trigger_cursor = -1;
}

MidiTrack* MidiFile::find_track(const std::string& track_name) {
    for (MidiTrack& track : tracks)
        if (track.name && *track.name == track_name) return &track;
    return nullptr;
}
