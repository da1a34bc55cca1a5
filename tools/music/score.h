#pragma once
// The score as composed: tracks of notes, controller moves and pitch bends on one tick grid. The
// MIDI writer and the renderer both read it, so the sound and the score that the show follows
// agree to the tick.
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SCORE_TICKS_PER_BEAT = 480;
// The show's clock runs at exactly this tempo; the MIDI tempo event is its nearest whole number
// of microseconds per beat, which the show rounds back to it.
constexpr double SCORE_BEATS_PER_MINUTE = 145.0;
constexpr uint32_t SCORE_LENGTH_BEATS = 256;

// Controllers the renderer follows; each track starts with its defaults.
constexpr uint8_t CONTROLLER_VOLUME = 7;       // 100 = the track's mix level
constexpr uint8_t CONTROLLER_BRIGHTNESS = 74;  // low-pass cutoff of the track, 127 = open
constexpr uint8_t CONTROLLER_ECHO_SEND = 94;   // extra send to the dub echo, 0 = none
constexpr uint8_t CONTROLLER_VOLUME_DEFAULT = 100;
constexpr uint8_t CONTROLLER_BRIGHTNESS_DEFAULT = 127;
constexpr uint8_t CONTROLLER_ECHO_SEND_DEFAULT = 0;

// Pitch bend spans +-PITCH_BEND_RANGE_SEMITONES over +-8192.
constexpr double PITCH_BEND_RANGE_SEMITONES = 12.0;

enum class InstrumentKind { drum_kit, bass, skank_guitar, organ, melodica, dub_siren };

struct Note {
    uint32_t tick;
    uint32_t length;   // ticks, at least 1
    uint8_t pitch;     // C5 = 60
    uint8_t velocity;  // 1..127
};

struct ControlChange {
    uint32_t tick;
    uint8_t controller;
    uint8_t value;
};

struct PitchBend {
    uint32_t tick;
    int16_t value;  // -8192..8191, 0 = no bend
};

struct Track {
    std::string name;
    uint8_t channel;
    InstrumentKind instrument;
    std::vector<Note> notes;
    std::vector<ControlChange> controls;
    std::vector<PitchBend> bends;
};

struct Score {
    std::string title;
    uint32_t microseconds_per_beat;
    uint32_t length_ticks;
    int8_t key_sharps;  // key signature: sharps (+) or flats (-)
    bool minor_key;
    std::vector<Track> tracks;
};

uint32_t beats_to_ticks(double beats);
double ticks_to_beats(uint32_t ticks);
double ticks_to_seconds(double ticks);
double beats_to_seconds(double beats);
uint32_t tempo_microseconds_per_beat(double beats_per_minute);

// Puts notes, controls and bends in time order and makes the notes playable as MIDI: a note that
// would still sound when the same pitch is struck again ends there, and exact duplicates go.
void finish_track(Track& track);
