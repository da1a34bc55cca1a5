#pragma once
// A stream that is only decoded, never played: the whole track read out at once, as float or as
// 16-bit samples. It has a lock of its own, so that a long decode never holds up the mixer.
#include <memory>
#include <mutex>

#include "platform/audio_decoder.h"

namespace platform::audio {

class DecodeStream {
public:
    explicit DecodeStream(std::unique_ptr<Decoder> decoder);

    SourceFormat format() const { return format_; }
    uint64_t length_frames() const { return length_; }

    // Whole frames from the read position on; each returns the frames written.
    size_t decode_float(float* out, size_t frames);
    size_t decode_s16(int16_t* out, size_t frames);
    bool seek(uint64_t frame);
    uint64_t position_frames();

private:
    std::mutex mutex_;
    std::unique_ptr<Decoder> decoder_;
    SourceFormat format_;
    uint64_t length_;
    uint64_t position_ = 0;
};

}  // namespace platform::audio
