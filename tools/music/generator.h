#pragma once
// The whole job: compose the score, speak the phrases, render and encode the track, and write
// the description documents.
#include <cstdint>
#include <string>
#include <vector>

#include "score.h"
#include "voice_track.h"

// The track runs a short tail past the score's last beat, for the final echoes.
constexpr double SONG_TAIL_SECONDS = 1.5;
double song_seconds();

struct GeneratedMusic {
    std::vector<uint8_t> score;   // the MIDI file
    std::vector<uint8_t> stream;  // the MP3
    std::string description;
    std::string lfo_template;
    float peak;          // of the rendered PCM, full scale = 1
    float limiter_gain;  // the smallest gain the master limiter applied
};

// Speaks every phrase that begins before `until_seconds`, at its place in the track.
std::vector<PlacedVoice> speak_phrases(const std::string& speech_program, double until_seconds);

// Generates everything; `seconds` shortens the rendered track (the score stays whole).
GeneratedMusic generate_music(const std::string& speech_program, double seconds);

// Writes the four files into `directory`, which must exist. Throws std::runtime_error on failure.
void write_music_files(const GeneratedMusic& music, const std::string& directory);
