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
