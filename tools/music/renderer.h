#pragma once
// Renders the score and the voice into the finished stereo track: every note through its
// instrument and channel strip, the dub echo and the spring, the master filter, fade and limiter.
#include <vector>

#include "audio_buffer.h"
#include "score.h"
#include "voice_track.h"

// The master's limiter ceiling: -1.4 dBFS leaves the encoder room for its overshoot.
constexpr float MASTER_CEILING = 0.85f;

struct RenderedSong {
    StereoBuffer audio;
    float limiter_gain;  // the smallest gain the limiter applied
};

// Renders the first `seconds` of the piece; the last MASTER_FADE_SECONDS fade to silence.
RenderedSong render_song(const Score& score, const std::vector<PlacedVoice>& voices, double seconds);

constexpr double MASTER_FADE_SECONDS = 0.5;

// Renders one track alone, dry, without its strip (for measuring and testing).
StereoBuffer render_track(const Track& track, size_t frames, uint32_t seed);
