#pragma once
// A track's channel strip: the brightness filter, volume and voice ducking, pan and width, and
// the effect sends, with the track's controllers moving them.
#include <vector>

#include "audio_buffer.h"
#include "mix.h"
#include "score.h"

// What the strips feed: the dry music and the mono inputs of the dub echo and the spring.
struct MixBuses {
    StereoBuffer music;
    std::vector<float> echo_send;
    std::vector<float> reverb_send;

    explicit MixBuses(size_t frames) : music(frames), echo_send(frames, 0.0f), reverb_send(frames, 0.0f) {}
};

// Mixes `audio` into `buses`; `duck` is the gain, per frame, of tracks that dip under the voice.
void run_channel_strip(const StereoBuffer& audio, const StripSettings& strip,
                       const std::vector<ControlChange>& controls, const std::vector<float>& duck,
                       MixBuses& buses);
