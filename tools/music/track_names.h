#pragma once
// Names of the score's tracks. The show looks up the first two by name: the opening scene flashes
// on note C5 of "IntroDrums Sync", the cube floor hops on the notes of "Skullsnaps".
constexpr const char* TRACK_INTRO_DRUMS = "IntroDrums Sync";
constexpr const char* TRACK_SKULLSNAPS = "Skullsnaps";
constexpr const char* TRACK_DRUMS = "Drums";
constexpr const char* TRACK_PERCUSSION = "Percussion";
constexpr const char* TRACK_BASS = "Bass";
constexpr const char* TRACK_CHORDS = "Chords";
constexpr const char* TRACK_ORGAN = "Organ";
constexpr const char* TRACK_LEAD = "Lead";
constexpr const char* TRACK_SIREN = "Dub Siren";
