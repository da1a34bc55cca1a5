#pragma once
// The play streams and the mix of them that the output plays. One lock guards both, so that the
// output's thread and the callers never see a stream half changed.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_play_stream.h"

namespace platform::audio {

class Output;

class Mixer {
public:
    Mixer();

    // The output's side. Its thread takes this lock around render(). A silent output also renders
    // from heard_frame(), which the mixer calls with the lock held.
    std::mutex& mutex() { return mutex_; }
    // Mixes `frames` stereo frames that the device plays from device frame `device_start` on.
    void render(int16_t* out, size_t frames, uint64_t device_start);

    // The callers' side; each takes the lock.
    void attach(Output* output, int frequency);
    // Detaches the output and frees every play stream.
    void detach();
    // False when no output is attached.
    bool add(Stream handle, std::unique_ptr<PlayStream> stream);
    bool remove(Stream handle);
    // Runs action(stream, heard) under the lock, `heard` being the device frame heard now; false
    // for an unknown handle.
    template <class Action>
    bool with_stream(Stream handle, Action&& action);

private:
    uint64_t heard_now();

    std::mutex mutex_;
    Output* output_ = nullptr;
    int frequency_ = 0;
    std::map<Stream, std::unique_ptr<PlayStream>> streams_;
    std::vector<float> mix_buffer_;
};

template <class Action>
bool Mixer::with_stream(Stream handle, Action&& action) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = streams_.find(handle);
    if (found == streams_.end()) return false;
    action(*found->second, heard_now());
    return true;
}

}  // namespace platform::audio
