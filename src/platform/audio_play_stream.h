#pragma once
// A stream that plays through the output: its activity, loop flag and volume, the reading of its
// decoder into the device's buffers, and the position the listener hears. `heard` is always the
// output's device frame heard now; every call is made under the mixer's lock.
#include <memory>

#include "platform/audio.h"
#include "platform/audio_decoder.h"
#include "platform/audio_heard_map.h"
#include "platform/audio_stereo_reader.h"

namespace platform::audio {

class PlayStream {
public:
    PlayStream(std::unique_ptr<Decoder> decoder, bool loop);

    SourceFormat format() const { return format_; }
    uint64_t length_frames() const { return length_; }

    bool play(uint64_t heard);
    bool pause(uint64_t heard);
    bool seek(uint64_t frame, uint64_t heard);
    void set_volume(float volume) { volume_ = volume; }
    void set_loop(bool loop) { loop_ = loop; }

    uint64_t position_frames(uint64_t heard);
    Activity activity(uint64_t heard);

    // Adds the next `frames` frames at `step` source frames per device frame to `stereo`; the
    // first of them is played as device frame `device_start`.
    void mix(float* stereo, size_t frames, uint64_t device_start, double step);

private:
    // Brings the state up to what has been heard: a stream whose last frame has been heard stops.
    void catch_up(uint64_t heard);
    double heard_position(uint64_t heard) const;
    // Continues reading from `frame` after a seek or a pause; nothing new has been heard yet.
    bool restart_reading_at(uint64_t frame);

    std::unique_ptr<Decoder> decoder_;
    StereoReader reader_;
    SourceFormat format_;
    uint64_t length_;
    bool loop_;
    float volume_ = 1.0f;
    Activity activity_ = Activity::Stopped;
    HeardMap heard_map_;
    // The position reported while nothing newer is heard: where a seek, a pause or a start put it.
    double held_position_ = 0;
    // The reader has passed the end (loop flag cleared), at this source position.
    bool drained_ = false;
    double end_position_ = 0;
};

}  // namespace platform::audio
