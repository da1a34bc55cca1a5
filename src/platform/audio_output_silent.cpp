// The output of a machine without a sound device: the listener is taken to hear device frame
// (time since opening) x frequency, exactly. The buffers up to that frame are mixed and dropped,
// so that streams read, loop and end as they would on a device: on a thread every few
// milliseconds, and before every query, which therefore sees the position of this very moment.
#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_output.h"
#include "platform/clock.h"

namespace platform::audio {
namespace {

constexpr auto TICK = std::chrono::milliseconds(10);
constexpr uint64_t NANOSECONDS_PER_SECOND = 1000000000u;

class SilentOutput : public Output {
public:
    SilentOutput(int frequency, Mixer& mixer)
        : mixer_(mixer),
          frequency_(uint64_t(frequency)),
          start_ns_(performance_counter()),
          buffer_(2 * size_t(frequency)),
          thread_([this] { run(); }) {}

    ~SilentOutput() override {
        {
            std::lock_guard<std::mutex> lock(stop_mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    bool silent() const override { return true; }

    uint64_t heard_frame(uint64_t now_ns) override {
        const uint64_t due = frames_due(now_ns);
        // Mixed a second at most at a time: a query after a long stall catches up in pieces.
        while (handed_ < due) {
            const uint64_t frames = std::min<uint64_t>(due - handed_, uint64_t(frequency_));
            mixer_.render(buffer_.data(), size_t(frames), handed_);
            handed_ += frames;
        }
        return handed_;
    }

private:
    uint64_t frames_due(uint64_t now_ns) const {
        const uint64_t elapsed = now_ns > start_ns_ ? now_ns - start_ns_ : 0;
        // Whole seconds and the rest apart, so that the product cannot overflow.
        return elapsed / NANOSECONDS_PER_SECOND * frequency_ +
               elapsed % NANOSECONDS_PER_SECOND * frequency_ / NANOSECONDS_PER_SECOND;
    }

    void run() {
        std::unique_lock<std::mutex> stop_lock(stop_mutex_);
        while (!wake_.wait_for(stop_lock, TICK, [this] { return stopping_; })) {
            std::lock_guard<std::mutex> lock(mixer_.mutex());
            heard_frame(performance_counter());
        }
    }

    Mixer& mixer_;
    const uint64_t frequency_;
    const uint64_t start_ns_;
    uint64_t handed_ = 0;  // guarded by the mixer's lock
    std::vector<int16_t> buffer_;
    std::mutex stop_mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace

std::unique_ptr<Output> open_silent_output(int frequency, Mixer& mixer) {
    return std::make_unique<SilentOutput>(frequency, mixer);
}

}  // namespace platform::audio
