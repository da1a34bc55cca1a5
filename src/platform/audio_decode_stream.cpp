/*
 * Reads a decoder out under the stream's own mutex and tracks the read position in frames. Both
 * decode calls loop until the requested frames are written or the decoder returns 0, then advance
 * the position by what was written. seek moves the position only when the decoder agrees.
 */
#include "platform/audio_decode_stream.h"

#include <algorithm>
#include <vector>

#include "platform/audio_samples.h"

namespace platform::audio {
namespace {

// Bounds the scratch buffer that decode_s16 converts through, whatever the request: 10000 frames
// go as 4096, 4096 and 1808.
constexpr size_t CONVERT_FRAMES = 4096;

}  // namespace

DecodeStream::DecodeStream(std::unique_ptr<Decoder> decoder)
    : decoder_(std::move(decoder)), format_(decoder_->format()), length_(decoder_->length_frames()) {}

size_t DecodeStream::decode_float(float* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t channels = size_t(format_.channels);
    size_t done = 0;
    while (done < frames) {
        const size_t decoded = decoder_->read(out + done * channels, frames - done);
        if (decoded == 0) break;
        done += decoded;
    }
    position_ += done;
    return done;
}

size_t DecodeStream::decode_s16(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t channels = size_t(format_.channels);
    std::vector<float> chunk(std::min(frames, CONVERT_FRAMES) * channels);
    size_t done = 0;
    while (done < frames) {
        const size_t decoded = decoder_->read(chunk.data(), std::min(frames - done, CONVERT_FRAMES));
        if (decoded == 0) break;
        std::transform(chunk.begin(), chunk.begin() + long(decoded * channels), out + done * channels,
                       float_to_s16);
        done += decoded;
    }
    position_ += done;
    return done;
}

bool DecodeStream::seek(uint64_t frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The length check comes first, so the decoder is never asked to go past the end; the position
    // changes only on success.
    if (frame > length_ || !decoder_->seek(frame)) return false;
    position_ = frame;
    return true;
}

uint64_t DecodeStream::position_frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

}  // namespace platform::audio
