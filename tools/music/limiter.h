#pragma once
// The master limiter. It works on the whole track at once, so it looks ahead without delaying
// the audio: the gain has come down before a peak arrives, and no sample passes the ceiling.
#include "audio_buffer.h"

struct LimiterSettings {
    float ceiling;            // largest output magnitude
    float lookahead_seconds;  // also the attack
    float release_seconds;    // time constant of the recovery
};

// Limits both channels with one gain, so the stereo image stays put; returns the smallest gain
// applied.
float limit(StereoBuffer& audio, const LimiterSettings& settings);
