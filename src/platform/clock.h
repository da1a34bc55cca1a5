#pragma once
// Time sources: a high-resolution monotonic counter, a wrapping millisecond tick count and the
// local wall-clock time.
#include <cstdint>

namespace platform {

// Counter ticks since an arbitrary start; never goes backwards.
uint64_t performance_counter();
// Counter ticks per second.
uint64_t performance_frequency();

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t tick_count();

// Where the three readings above come from. The monotonic clock serves unless a source is set;
// tests set one of their own to decide what each reading returns.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint64_t performance_counter() = 0;
    virtual uint64_t performance_frequency() = 0;
    virtual uint32_t tick_count() = 0;
};

// Routes the readings through `source` until the next call; nullptr restores the monotonic clock.
// The caller keeps `source` alive while it is set. The switch is atomic, but `source` itself is
// read from whichever thread reads the clock (the audio output does, from its own thread).
void set_clock_source(ClockSource* source);

struct LocalTime {
    int year;         // e.g. 2026
    int month;        // 1-12
    int day;          // 1-31
    int hour;         // 0-23
    int minute;       // 0-59
    int second;       // 0-60
    int millisecond;  // 0-999
};

LocalTime local_time();

}  // namespace platform
