/*
 * Keeps the play streams by handle and mixes them for the output. The output's thread calls
 * render() under the mixer's lock, each stream adds its frames into a float buffer at its own rate
 * step, and the sum is saturated to 16-bit. add() fails until attach() has set an output, and
 * detach() frees every stream.
 */
#include "platform/audio_mixer.h"

#include <algorithm>

#include "platform/audio_output.h"
#include "platform/audio_samples.h"
#include "platform/clock.h"

namespace platform::audio {
namespace {

// Frames mixed in one pass; longer requests (a silent output catching up) take several.
constexpr size_t MIX_FRAMES = 4096;

}  // namespace

// The buffer is made here, so that the output's thread never allocates.
Mixer::Mixer() : mix_buffer_(2 * MIX_FRAMES) {}

void Mixer::render(int16_t* out, size_t frames, uint64_t device_start) {
    for (size_t done = 0; done < frames;) {
        // Works in slices: 10000 frames go as 4096, 4096 and 1808, each starting at device_start
        // plus the frames already done.
        const size_t count = std::min(frames - done, MIX_FRAMES);
        std::fill_n(mix_buffer_.begin(), 2 * count, 0.0f);
        // Detached, frequency_ is 0, so the output gets silence.
        if (frequency_ > 0) {
            for (auto& entry : streams_) {
                PlayStream& stream = *entry.second;
                // A 22050 Hz source on a 44100 Hz output steps 0.5 source frames per device frame.
                const double step = double(stream.format().frequency) / double(frequency_);
                stream.mix(mix_buffer_.data(), count, device_start + done, step);
            }
        }
        for (size_t i = 0; i < 2 * count; ++i) out[2 * done + i] = float_to_s16(mix_buffer_[i]);
        done += count;
    }
}

void Mixer::attach(Output* output, int frequency) {
    std::lock_guard<std::mutex> lock(mutex_);
    output_ = output;
    frequency_ = frequency;
}

void Mixer::detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    output_ = nullptr;
    frequency_ = 0;
    streams_.clear();
}

bool Mixer::add(Stream handle, std::unique_ptr<PlayStream> stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (output_ == nullptr) return false;
    // An existing handle is replaced and its old stream freed.
    streams_[handle] = std::move(stream);
    return true;
}

bool Mixer::remove(Stream handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_.erase(handle) > 0;
}

// With no output attached nothing has been heard, so this gives 0.
uint64_t Mixer::heard_now() { return output_ != nullptr ? output_->heard_frame(performance_counter()) : 0; }

}  // namespace platform::audio
