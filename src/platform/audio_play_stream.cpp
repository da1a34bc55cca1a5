#include "platform/audio_play_stream.h"

#include <cmath>

namespace platform::audio {

PlayStream::PlayStream(std::unique_ptr<Decoder> decoder, bool loop)
    : decoder_(std::move(decoder)),
      reader_(*decoder_),
      format_(decoder_->format()),
      length_(decoder_->length_frames()),
      loop_(loop) {}

void PlayStream::catch_up(uint64_t heard) {
    if (activity_ != Activity::Playing) return;
    if (drained_ && heard_map_.all_heard(heard)) {
        activity_ = Activity::Stopped;
        held_position_ = end_position_;
        heard_map_.clear();
        return;
    }
    heard_map_.forget_before(heard);
}

double PlayStream::heard_position(uint64_t heard) const {
    if (activity_ != Activity::Playing) return held_position_;
    const double position = heard_map_.source_position(heard).value_or(held_position_);
    // Heard up to the very end of a pass whose next pass is not handed yet: that is its start.
    if (loop_ && position >= double(length_)) return std::fmod(position, double(length_));
    return position;
}

bool PlayStream::restart_reading_at(uint64_t frame) {
    if (!reader_.seek(frame)) return false;
    heard_map_.clear();
    drained_ = false;
    held_position_ = double(frame);
    return true;
}

bool PlayStream::play(uint64_t heard) {
    catch_up(heard);
    if (activity_ == Activity::Playing) return true;
    // A stream that has played to its end starts again; otherwise it goes on where it is.
    if (activity_ == Activity::Stopped && held_position_ >= double(length_) && !restart_reading_at(0))
        return false;
    activity_ = Activity::Playing;
    return true;
}

bool PlayStream::pause(uint64_t heard) {
    catch_up(heard);
    if (activity_ != Activity::Playing) return false;
    // What was handed to the device but not heard is read again on resume.
    const uint64_t frame = uint64_t(heard_position(heard));
    activity_ = Activity::Paused;
    return restart_reading_at(frame);
}

bool PlayStream::seek(uint64_t frame, uint64_t heard) {
    catch_up(heard);
    if (frame > length_) return false;
    return restart_reading_at(frame);
}

uint64_t PlayStream::position_frames(uint64_t heard) {
    catch_up(heard);
    return uint64_t(heard_position(heard));
}

Activity PlayStream::activity(uint64_t heard) {
    catch_up(heard);
    return activity_;
}

void PlayStream::mix(float* stereo, size_t frames, uint64_t device_start, double step) {
    if (activity_ != Activity::Playing || drained_) return;
    size_t done = 0;
    bool rewound = false;
    while (done < frames) {
        const double source_start = reader_.position();
        const size_t produced = reader_.mix(stereo + 2 * done, frames - done, step, volume_);
        if (produced > 0) {
            heard_map_.append(HandedRun{device_start + done, produced, source_start, step});
            rewound = false;
        }
        done += produced;
        if (done == frames) break;
        // The source has ended. A source that yields nothing right after a rewind cannot loop.
        if (loop_ && !rewound && reader_.seek(0)) {
            rewound = true;
            continue;
        }
        drained_ = true;
        end_position_ = reader_.position();
        break;
    }
}

}  // namespace platform::audio
