#pragma once
// The voice as a track of the mix: each phrase placed so that its speech begins at its onset,
// filtered and warmed to sit in the dub, with an echo send that swells on its last word, and the
// gain by which the ducked tracks dip while it speaks.
#include <vector>

#include "speech.h"

struct PlacedVoice {
    double onset_seconds;  // where the speech begins in the track
    VoiceClip clip;
};

struct VoiceTrack {
    std::vector<float> audio;      // mono, at the voice's mix level
    std::vector<float> echo_send;  // per frame, of `audio`
    std::vector<float> duck;       // gain per frame for the ducked tracks, 1 = none
};

VoiceTrack render_voice_track(const std::vector<PlacedVoice>& voices, size_t frames);

// The frame at which the clip's first sample lies when its speech begins at `onset_seconds`.
size_t voice_start_frame(const PlacedVoice& voice);
