/*
 * Turns a decoder's interleaved frames into stereo output frames at a fractional step. Source
 * frames arrive through a buffer of 1024 frames, and the reader holds the current and the next
 * source frame, blending them by the fraction of the position that lies between them. seek empties
 * the buffer and the pair, and the next mix refills them through prime.
 */
#include "platform/audio_stereo_reader.h"

namespace platform::audio {
namespace {

constexpr size_t CHUNK_FRAMES = 1024;

}  // namespace

StereoReader::StereoReader(Decoder& decoder)
    : decoder_(decoder), channels_(decoder.format().channels), chunk_(CHUNK_FRAMES * size_t(channels_)) {}

bool StereoReader::seek(uint64_t frame) {
    if (!decoder_.seek(frame)) return false;
    frame_ = frame;
    fraction_ = 0;
    // Emptying the buffer makes the next read come from the decoder at its new position.
    chunk_next_ = chunk_frames_ = 0;
    primed_ = false;
    return true;
}

bool StereoReader::next_source_frame(float* out) {
    if (chunk_next_ == chunk_frames_) {
        chunk_frames_ = decoder_.read(chunk_.data(), CHUNK_FRAMES);
        chunk_next_ = 0;
        if (chunk_frames_ == 0) return false;
    }
    const float* in = chunk_.data() + chunk_next_ * size_t(channels_);
    out[0] = in[0];
    out[1] = channels_ > 1 ? in[1] : in[0];
    ++chunk_next_;
    return true;
}

void StereoReader::prime() {
    has_current_ = next_source_frame(current_);
    has_next_ = has_current_ && next_source_frame(next_);
    primed_ = true;
}

size_t StereoReader::mix(float* stereo, size_t frames, double step, float gain) {
    if (!primed_) prime();
    size_t produced = 0;
    while (produced < frames && has_current_) {
        float left = current_[0];
        float right = current_[1];
        // At fraction 0 the current frame passes unblended, which is why step 1 copies samples
        // exactly; without a next frame the last frame is held.
        if (fraction_ > 0 && has_next_) {
            const float weight = float(fraction_);
            left += (next_[0] - left) * weight;
            right += (next_[1] - right) * weight;
        }
        stereo[2 * produced] += gain * left;
        stereo[2 * produced + 1] += gain * right;
        ++produced;
        fraction_ += step;
        // A step above 1 can consume several source frames per output frame: fraction 0.5 plus
        // step 2.5 gives 3.0, so three frames pass and fraction returns to 0.
        while (fraction_ >= 1.0 && has_current_) {
            fraction_ -= 1.0;
            ++frame_;
            current_[0] = next_[0];
            current_[1] = next_[1];
            has_current_ = has_next_;
            has_next_ = has_current_ && next_source_frame(next_);
        }
        if (!has_current_) fraction_ = 0;  // the end: the position is the source's length
    }
    return produced;
}

}  // namespace platform::audio
