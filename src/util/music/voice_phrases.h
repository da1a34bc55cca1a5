#pragma once
// The spoken phrases of the sound track, one table for both of their users: the music generator
// speaks phrase k into the track VOICE_PHRASE_DELAY_SECONDS after its start time, and the subtitle
// scene shows line k while (music seconds - VOICE_PHRASE_DELAY_SECONDS) lies in
// [start_seconds, start_seconds + duration_seconds). The spoken words are the subtitle's words.
//
// Entries 19 + 20 and 21 + 22 are one sentence each, spread over two subtitle lines; every other
// entry is a phrase of its own.
#include <cstddef>

struct VoicePhrase {
    float start_seconds;
    float duration_seconds;
    const char* text;
};

constexpr float VOICE_PHRASE_DELAY_SECONDS = 0.65f;
constexpr std::size_t VOICE_PHRASE_MAX_LENGTH = 40;
constexpr std::size_t VOICE_SENTENCE_LINE_MAX_LENGTH = 56;
// The last entries, in pairs of lines, hold the two long sentences.
constexpr std::size_t VOICE_SENTENCE_LINE_COUNT = 4;

constexpr VoicePhrase VOICE_PHRASES[] = {
    {4.0f, 1.0f, "Night falls."},
    {5.0f, 1.0f, "A moth wakes."},
    {6.0f, 2.0f, "Looking for the light."},
    {8.5f, 2.0f, "Follow the bass line home."},
    {12.3f, 0.7f, "Hear it?"},
    {13.0f, 1.0f, "Deep and low."},
    {14.0f, 1.5f, "Red, gold and green."},
    {15.5f, 3.0f, "The sound system lights up the night."},
    {46.5f, 1.0f, "Smoke rises."},
    {47.5f, 1.0f, "Breathe it in."},
    {49.0f, 1.0f, "Slow it down."},
    {51.0f, 1.0f, "Let it drift."},
    {54.0f, 1.0f, "Float away."},
    {61.0f, 1.0f, "Let them fall!"},
    {68.0f, 1.0f, "Bounce and shine."},
    {81.0f, 2.0f, "Twelve screens, one little moth."},
    {83.0f, 2.0f, "Wings beating to the rhythm."},
    {85.0f, 2.0f, "The fire burns low."},
    {87.0f, 2.0f, "When the last light fades away,"},
    {89.0f, 2.0f, "the moth keeps dancing in the dark."},
    {91.0f, 2.0f, "So follow the bass and the smoke,"},
    {93.0f, 2.0f, "and the night will carry you home."},
};

constexpr std::size_t VOICE_PHRASE_COUNT = sizeof VOICE_PHRASES / sizeof VOICE_PHRASES[0];
