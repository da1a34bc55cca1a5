#pragma once
// The mix: each track's channel strip settings, and the levels of the effect returns and the
// master. Levels were set by measuring each track's loudness in the rendered piece.
#include <string>

struct StripSettings {
    float gain_db;
    float pan;           // -1 left .. +1 right
    float echo_send;     // to the dub echo, before the echo-send controller adds its part
    float reverb_send;   // to the spring
    float haas_seconds;  // delay of the right side, for width; 0 = none
    bool ducked;         // dips while a voice speaks
};

// The settings of the track named `track_name`; unknown names get a neutral centre strip.
StripSettings strip_settings(const std::string& track_name);

constexpr float MIX_ECHO_RETURN = 0.55f;
constexpr float MIX_REVERB_RETURN = 0.3f;
// Part of the echo's output that runs on into the spring, as dub engineers chain them.
constexpr float MIX_ECHO_TO_REVERB = 0.3f;
constexpr float MIX_MASTER_GAIN_DB = -5.0f;
// How far ducked tracks dip under a voice.
constexpr float MIX_VOICE_DUCK_DB = -8.0f;
