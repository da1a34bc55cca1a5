#pragma once
// Helpers shared by the audio tests: a stream freed at the end of scope, the clock, and waiting
// for a condition with a deadline.
#include <chrono>
#include <thread>

#include "audio_fixtures.h"
#include "platform/audio.h"
#include "platform/clock.h"

namespace audio_test {

namespace audio = platform::audio;

class ScopedStream {
public:
    ScopedStream(const audio_fixtures::Bytes& bytes, audio::StreamKind kind, bool loop = false)
        : handle_(audio::create_stream(bytes.data(), bytes.size(), kind, loop)) {}
    ~ScopedStream() { audio::free_stream(handle_); }
    ScopedStream(const ScopedStream&) = delete;
    ScopedStream& operator=(const ScopedStream&) = delete;
    audio::Stream get() const { return handle_; }
    operator audio::Stream() const { return handle_; }

private:
    audio::Stream handle_;
};

inline double now_seconds() { return double(platform::performance_counter()) * 1e-9; }

// Polls `condition` every millisecond; false when it still fails after `timeout_seconds`.
template <class Condition>
bool wait_until(Condition condition, double timeout_seconds) {
    const double deadline = now_seconds() + timeout_seconds;
    while (!condition()) {
        if (now_seconds() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace audio_test
