#pragma once
// The arithmetic of capture mode: how much of the decoded sound track goes with each video frame.
// Pure functions, no GL, so they are tested without a display.
#include <cstdint>

// 16-bit values (all channels) per video frame: channels x rate / fps, truncated (2940 for 44100 Hz
// stereo at 30 frames per second).
inline uint32_t audio_values_per_frame(uint32_t channels, uint32_t samples_per_second,
                                       uint32_t frames_per_second) {
    return channels * samples_per_second / frames_per_second;
}

// Where frame `frame_number`'s sound lies in a track of `num_samples` values.
struct SoundSlice {
    uint64_t offset;  // first value
    uint32_t count;   // values, never reaching past the track
};

// The slice starts at frame_number x values_per_frame; the last frame with sound carries only what
// is left, and a frame starting at or past the end gets none (count 0).
inline SoundSlice sound_slice(uint32_t values_per_frame, int32_t frame_number, uint32_t num_samples) {
    const uint64_t offset = uint64_t(values_per_frame) * uint64_t(frame_number < 0 ? 0 : frame_number);
    if (offset >= num_samples) return {offset, 0};
    const uint64_t left = num_samples - offset;
    return {offset, left < values_per_frame ? uint32_t(left) : values_per_frame};
}
