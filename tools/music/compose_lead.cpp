// The melodica's theme with its answer, the dub siren's sweeps, and the rule that both rest
// while a voice speaks.
#include <algorithm>
#include <cmath>

#include "form.h"
#include "parts.h"
#include "patterns.h"
#include "track_names.h"
#include "util/music/voice_phrases.h"

namespace {

constexpr uint8_t LEAD_CHANNEL = 3;
constexpr uint8_t SIREN_CHANNEL = 4;

// Four bars over i, VII, VI, VII.
const std::vector<MelodyNote> THEME = {
    {0, 2, "E6"},   {2, 0.5, "D6"},   {2.5, 0.5, "C6"}, {3, 1, "D6"},                        // i
    {4, 1.5, "B5"}, {5.5, 0.5, "G5"}, {6, 2, "A5"},                                          // VII
    {8, 1, "C6"},   {9, 0.5, "A5"},   {9.5, 0.5, "C6"}, {10, 1.5, "F6"}, {11.5, 0.5, "E6"},  // VI
    {12, 3, "D6"},                                                                           // VII
};

// The answer climbs to the high A and walks back up into the next bar.
const std::vector<MelodyNote> ANSWER = {
    {0, 1.5, "E6"}, {1.5, 0.5, "G6"},  {2, 1.5, "A6"},  {3.5, 0.5, "G6"},   // i
    {4, 1, "E6"},   {5, 1, "D6"},      {6, 1.5, "B5"},  {7.5, 0.5, "D6"},   // VII
    {8, 1.5, "C6"}, {9.5, 0.5, "A5"},  {10, 1, "G5"},   {11, 1, "A5"},      // VI
    {12, 2, "B5"},  {14.5, 0.5, "C6"}, {15, 0.5, "D6"}, {15.5, 0.5, "E6"},  // VII
};

// A call over the i chord, thrown into the echo.
const std::vector<MelodyNote> CALL = {{0.5, 0.5, "A6"}, {1, 0.5, "G6"}, {1.5, 2, "E6"}};

// Long notes over i, i, iv, iv.
const std::vector<MelodyNote> SMOKE_LINE = {
    {0.5, 3.5, "A6"}, {4, 1, "G6"},  {5, 3, "E6"},                  // i, i
    {8.5, 1.5, "F6"}, {10, 2, "E6"}, {12, 1, "D6"}, {13, 3, "C6"},  // iv, iv
};

// The melodica's last words, over the final bar of the outro and the cadence.
const std::vector<MelodyNote> LAST_WORDS = {
    {0, 3, "E6"},   {3, 0.5, "D6"},   {3.5, 0.5, "E6"},                // i
    {4, 1.5, "C6"}, {5.5, 0.5, "A5"}, {6, 2, "B5"},     {8, 4, "A5"},  // VI, VII, i
};

// The notes of `melody` from `from` to `to` (beats of the melody), keeping their beats.
std::vector<MelodyNote> slice(const std::vector<MelodyNote>& melody, double from, double to) {
    std::vector<MelodyNote> part;
    for (const MelodyNote& note : melody)
        if (note.beat >= from && note.beat < to) part.push_back(note);
    return part;
}

// A siren note whose bend runs along `shape`(0..1 through the note) in semitones.
template <typename Shape>
void siren(Track& track, double beat, double length, Shape shape) {
    add_note(track, beat, length, 81, 100);
    constexpr double BEND_STEP = 1.0 / 16;
    for (double at = 0; at <= length; at += BEND_STEP) {
        const double semitones =
            std::clamp(shape(at / length), -PITCH_BEND_RANGE_SEMITONES, PITCH_BEND_RANGE_SEMITONES);
        const int value = int(std::lround(semitones / PITCH_BEND_RANGE_SEMITONES * 8191));
        track.bends.push_back({beats_to_ticks(beat + at), int16_t(value)});
    }
    track.bends.push_back({beats_to_ticks(beat + length), 0});
}

}  // namespace

void rest_during_voices(Track& track) {
    const auto speaks = [](const Note& note) {
        const double from = ticks_to_seconds(note.tick);
        const double to = ticks_to_seconds(note.tick + note.length);
        for (const VoicePhrase& phrase : VOICE_PHRASES) {
            const double start = phrase.start_seconds + VOICE_PHRASE_DELAY_SECONDS;
            if (from < start + phrase.duration_seconds && start < to) return true;
        }
        return false;
    };
    track.notes.erase(std::remove_if(track.notes.begin(), track.notes.end(), speaks), track.notes.end());
}

Track compose_lead() {
    Track track = start_track(TRACK_LEAD, LEAD_CHANNEL, InstrumentKind::melodica);
    add_melody(track, THEME, SECTION_THEME, 100);
    add_melody(track, ANSWER, SECTION_STEPPERS, 104);
    for (double beat : {80.0, 88.0}) {
        add_melody(track, CALL, beat, 96);
        set_control(track, beat + 0.5, CONTROLLER_ECHO_SEND, 80);
        set_control(track, beat + 4, CONTROLLER_ECHO_SEND, 0);
    }
    // The return picks the theme up at its VI chord.
    add_melody(track, slice(THEME, 8, 16), SECTION_RETURN - 8, 104);
    add_melody(track, SMOKE_LINE, SECTION_SMOKE_DRUMS, 92);
    set_control(track, SECTION_SMOKE_DRUMS, CONTROLLER_ECHO_SEND, 40);
    set_control(track, SECTION_BALLS, CONTROLLER_ECHO_SEND, 0);
    add_melody(track, THEME, SECTION_BALLS, 104);
    add_melody(track, ANSWER, SECTION_BALLS + 16, 108);
    add_melody(track, THEME, SECTION_SCREENS, 108);
    add_melody(track, slice(THEME, 8, 16), SECTION_ENDING - 12 - 8, 100);
    add_melody(track, LAST_WORDS, SECTION_ENDING - 4, 104);
    rest_during_voices(track);
    humanize_velocities(track, 0x1EAD, 4);
    return track;
}

Track compose_siren() {
    Track track = start_track(TRACK_SIREN, SIREN_CHANNEL, InstrumentKind::dub_siren);
    // Rising out of the dark before the first voice.
    siren(track, 6, 4, [](double t) { return -12 + 12 * std::sqrt(t); });
    // Up through the builds.
    siren(track, SECTION_BUILD, 3.75, [](double t) { return -12 + 19 * t; });
    siren(track, SECTION_SMOKE_BUILD + 4, 3.75, [](double t) { return -12 + 17 * t; });
    // Down into the break, after the speaker shot and at the very end.
    siren(track, SECTION_BREAK, 1.75, [](double t) { return -12 * t; });
    siren(track, SECTION_WOBBLE + 1.5, 2.25, [](double t) { return 2 - 14 * t * t; });
    siren(track, SECTION_ENDING + 4, 3.5, [](double t) { return -12 * std::sqrt(t); });
    rest_during_voices(track);
    return track;
}
