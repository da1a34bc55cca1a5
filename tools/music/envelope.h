#pragma once
// Amplitude envelopes: attack, decay, sustain and release, run one sample at a time. The attack
// rises in a straight line; decay and release fall exponentially, the release from wherever the
// note was let go, so a note can end at any point without a step.
#include <cstddef>

struct AdsrSettings {
    float attack;   // seconds to full level
    float decay;    // seconds for the fall towards `sustain` to come within 5 %
    float sustain;  // level while held, 0..1
    float release;  // seconds for the fall after the key is let go to reach -60 dB
};

class Adsr {
public:
    Adsr(const AdsrSettings& settings, size_t held_frames);

    float next();

    // Frames from the note's start until the release has faded out (below -80 dB).
    size_t sounding_frames() const { return held_frames_ + release_frames_; }

private:
    AdsrSettings settings_;
    size_t held_frames_;
    size_t release_frames_;
    size_t frame_ = 0;
    float level_ = 0.0f;
    float attack_step_;
    float decay_coefficient_;
    float release_factor_;
};
