#include "voice_track.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "mix.h"

namespace {

constexpr float VOICE_GAIN_DB = 3.0f;
constexpr float VOICE_DRIVE = 1.6f;
constexpr float VOICE_ECHO_SEND = 0.12f;
// The echo swells over the last part of each phrase, so its last word repeats into the music.
constexpr float VOICE_ECHO_THROW = 0.6f;
constexpr float VOICE_THROW_PART = 0.3f;
constexpr float DUCK_ATTACK_SECONDS = 0.04f;
constexpr float DUCK_RELEASE_SECONDS = 0.35f;

// Low cut, a dip in the boxy mids and a lift in presence, then a soft clipper for warmth.
std::vector<float> colour(const std::vector<float>& clip) {
    Biquad low_cut = Biquad::highpass(140.0f, 0.7f);
    Biquad box = Biquad::peaking(350.0f, 1.0f, -2.5f);
    Biquad presence = Biquad::peaking(3000.0f, 0.9f, 3.0f);
    std::vector<float> out(clip.size());
    for (size_t i = 0; i < clip.size(); ++i)
        out[i] = soft_clip(VOICE_DRIVE * presence.process(box.process(low_cut.process(clip[i])))) /
                 soft_clip(VOICE_DRIVE);
    return out;
}

}  // namespace

size_t voice_start_frame(const PlacedVoice& voice) {
    const size_t onset = seconds_to_frames(voice.onset_seconds);
    return onset > voice.clip.lead_in ? onset - voice.clip.lead_in : 0;
}

VoiceTrack render_voice_track(const std::vector<PlacedVoice>& voices, size_t frames) {
    VoiceTrack track{std::vector<float>(frames, 0.0f), std::vector<float>(frames, VOICE_ECHO_SEND),
                     std::vector<float>(frames, 1.0f)};
    std::vector<float> speaking(frames, 0.0f);
    const float gain = db_to_gain(VOICE_GAIN_DB);
    for (const PlacedVoice& voice : voices) {
        const std::vector<float> sound = colour(voice.clip.samples);
        const size_t start = voice_start_frame(voice);
        const float throw_frames = float(voice.clip.speech_frames) * VOICE_THROW_PART;
        const size_t throw_from = voice.clip.lead_in + voice.clip.speech_frames - size_t(throw_frames);
        for (size_t i = 0; i < sound.size() && start + i < frames; ++i) {
            track.audio[start + i] += gain * sound[i];
            if (i < throw_from) continue;
            const float swell = std::min(1.0f, float(i - throw_from) / throw_frames);
            track.echo_send[start + i] = VOICE_ECHO_SEND + VOICE_ECHO_THROW * swell;
        }
        // The duck starts its dip a moment early, so the music is down when the speech begins.
        const size_t anticipation = seconds_to_frames(DUCK_ATTACK_SECONDS);
        const size_t from = start > anticipation ? start - anticipation : 0;
        std::fill(speaking.begin() + long(std::min(from, frames)),
                  speaking.begin() + long(std::min(start + sound.size(), frames)), 1.0f);
    }
    // The duck follows the phrases' spans, quick down, slow back up.
    const float attack = smoothing_coefficient(DUCK_ATTACK_SECONDS);
    const float release = smoothing_coefficient(DUCK_RELEASE_SECONDS);
    const float depth = 1.0f - db_to_gain(MIX_VOICE_DUCK_DB);
    float presence = 0.0f;
    for (size_t frame = 0; frame < frames; ++frame) {
        presence += (speaking[frame] > presence ? attack : release) * (speaking[frame] - presence);
        track.duck[frame] = 1.0f - depth * presence;
    }
    return track;
}
