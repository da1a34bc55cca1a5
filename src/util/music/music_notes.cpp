// The score queries of the Music: trigger flags of a track's notes, and the events of one note.
#include "util/error/error.h"
#include "util/music/midi.h"
#include "util/music/music.h"

namespace {

// Shared by both queries: without a loaded MIDI file, or with a track name the file lacks, the run
// ends with a fatal report, so callers only ever get a real track.
MidiTrack& score_track(MidiFile* midi, const std::string& track_name) {
    if (midi == nullptr) report_fatal_error("Attempted to get note states without a valid MIDI file loaded!");
    MidiTrack* track = midi->find_track(track_name);
    if (track == nullptr) report_fatal_error("Could not find track " << track_name);
    return *track;
}

}  // namespace

std::vector<bool> Music::get_note_states(const std::string& track_name, float offset) {
    MidiTrack& track = score_track(midi.get(), track_name);
    // The offset is added to the current beat, in the same unit as get_beat(). With the music at
    // beat 8 and an offset of -1, the track reports which notes were on at beat 7.
    return track.get_note_states(get_beat() + offset);
}

std::vector<float> Music::get_note_events(const std::string& track_name, const std::string& note_name) {
    const MidiTrack& track = score_track(midi.get(), track_name);
    const MidiNote* note = track.find_note(note_name);
    if (note == nullptr)
        report_fatal_error("Could not find note " << note_name << " in track " << track_name);
    // Returned by value, so the caller gets its own copy of the note's event list.
    return note->events;
}
