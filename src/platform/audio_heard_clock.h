#pragma once
// The device frame a listener hears now, for an output whose device pulls buffers through a
// callback. Each callback says how far the device has got (the frames handed before it, less
// those still queued); between callbacks the estimate runs on with the clock. Callbacks come
// with jitter, so each one corrects the running estimate only in part, and the estimate never
// goes back and never passes what the device has been given.
#include <cstdint>

namespace platform::audio {

class HeardClock {
public:
    explicit HeardClock(int frequency) : frequency_(frequency) {}

    // A callback at `now_ns`: the device is at frame `device_at`, and may play up to frame
    // `handed_end` before the next callback.
    void observe(uint64_t now_ns, double device_at, uint64_t handed_end);
    // The device frame heard at `now_ns` (not earlier than the time of the last observation).
    uint64_t heard(uint64_t now_ns);

private:
    double predict(uint64_t now_ns) const;

    int frequency_;
    bool anchored_ = false;
    uint64_t anchor_ns_ = 0;
    double anchor_frame_ = 0;
    uint64_t ceiling_ = 0;
    uint64_t last_heard_ = 0;
};

}  // namespace platform::audio
