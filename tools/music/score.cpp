/*
 * Converts between beats, ticks, seconds and the MIDI tempo value at the score's fixed tempo, and
 * tidies a track's events. finish_track sorts the notes by tick and then pitch. It drops a note
 * that repeats a kept note's pitch at the same tick, and shortens a note still sounding when its
 * pitch starts again. It then sorts controls and bends by tick; the stable sorts keep events at
 * equal ticks in their written order.
 */
#include "score.h"

#include <algorithm>
#include <cmath>
#include <map>

uint32_t beats_to_ticks(double beats) { return uint32_t(std::lround(beats * SCORE_TICKS_PER_BEAT)); }

double ticks_to_beats(uint32_t ticks) { return double(ticks) / SCORE_TICKS_PER_BEAT; }

double ticks_to_seconds(double ticks) { return ticks / SCORE_TICKS_PER_BEAT * 60.0 / SCORE_BEATS_PER_MINUTE; }

double beats_to_seconds(double beats) { return beats * 60.0 / SCORE_BEATS_PER_MINUTE; }

uint32_t tempo_microseconds_per_beat(double beats_per_minute) {
    // At 145 beats per minute, 60e6 / 145 = 413793.1, so the tempo is 413793 microseconds per
    // beat.
    return uint32_t(std::lround(60e6 / beats_per_minute));
}

void finish_track(Track& track) {
    std::stable_sort(track.notes.begin(), track.notes.end(), [](const Note& a, const Note& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.pitch < b.pitch;
    });
    std::vector<Note> kept;
    std::map<uint8_t, size_t> last_of_pitch;  // index into `kept`
    for (const Note& note : track.notes) {
        auto previous = last_of_pitch.find(note.pitch);
        if (previous != last_of_pitch.end()) {
            Note& earlier = kept[previous->second];
            // Because the sort is stable, the note written first at this tick and pitch is kept
            // and later copies are dropped, whatever their length or velocity.
            if (earlier.tick == note.tick) continue;
            // A C at tick 0 lasting 960 followed by another C at 480 is cut to 480; a shorter
            // earlier note is left as it is. The ticks differ here, so the length stays at least
            // 1.
            earlier.length = std::min(earlier.length, note.tick - earlier.tick);
        }
        last_of_pitch[note.pitch] = kept.size();
        kept.push_back(note);
    }
    track.notes = std::move(kept);
    std::stable_sort(track.controls.begin(), track.controls.end(),
                     [](const ControlChange& a, const ControlChange& b) { return a.tick < b.tick; });
    std::stable_sort(track.bends.begin(), track.bends.end(),
                     [](const PitchBend& a, const PitchBend& b) { return a.tick < b.tick; });
}
