#pragma once
// The voice: phrases spoken by the eSpeak NG program, read from its WAV output, brought to the
// track's sample rate and trimmed to the speech.
#include <cstddef>
#include <string>
#include <vector>

struct SpeechSettings {
    std::string program;  // path of espeak-ng
    std::string voice;    // its -v argument
    int pitch;            // its -p argument, 0..99
    int slowest_words_per_minute;
    int fastest_words_per_minute;
};

// A Caribbean English voice, low and unhurried.
SpeechSettings default_speech_settings(const std::string& program);

struct VoiceClip {
    std::vector<float> samples;  // at SAMPLE_RATE, peak at full scale
    size_t lead_in;              // frames before the speech begins
    size_t speech_frames;        // from the first to the last audible sample of the speech
};

// Runs `program` with `arguments` (no shell) and returns what it wrote to standard output.
// Throws std::runtime_error if it can't be started or doesn't exit with status 0.
std::vector<unsigned char> run_program(const std::string& program, const std::vector<std::string>& arguments);

VoiceClip speak(const SpeechSettings& settings, const std::string& text, int words_per_minute);

// The phrase at the slowest pace, in steps of ten words per minute, whose speech lasts at most
// `seconds`. Throws std::runtime_error if even the fastest pace is too slow.
VoiceClip speak_within(const SpeechSettings& settings, const std::string& text, double seconds);
