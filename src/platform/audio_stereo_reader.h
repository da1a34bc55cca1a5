#pragma once
// Reads a decoder as stereo frames at a given step (source frames per output frame), so that a
// source plays at its own rate through a device of another rate. Between two source frames it
// interpolates linearly; at a step of 1 the samples pass unchanged. A mono source feeds both
// sides; of more channels the first two are used.
#include <vector>

#include "platform/audio_decoder.h"

namespace platform::audio {

class StereoReader {
public:
    explicit StereoReader(Decoder& decoder);

    // The next output frame starts at source frame `frame`.
    bool seek(uint64_t frame);
    // Source position of the next output frame, in frames, with its fraction.
    double position() const { return double(frame_) + fraction_; }

    // Adds up to `frames` output frames, times `gain`, to `stereo`; returns the count produced,
    // fewer only where the source ends.
    size_t mix(float* stereo, size_t frames, double step, float gain);

private:
    bool next_source_frame(float* out);
    void prime();

    Decoder& decoder_;
    int channels_;
    std::vector<float> chunk_;  // decoded ahead, channels interleaved
    size_t chunk_next_ = 0;
    size_t chunk_frames_ = 0;
    float current_[2] = {0, 0};
    float next_[2] = {0, 0};
    bool has_current_ = false;
    bool has_next_ = false;
    bool primed_ = false;
    uint64_t frame_ = 0;
    double fraction_ = 0;
};

}  // namespace platform::audio
