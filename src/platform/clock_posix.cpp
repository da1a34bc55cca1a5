/*
 * Implements the clock readings on POSIX. Each reading loads the atomic source pointer and either
 * calls the set source or reads CLOCK_MONOTONIC in nanoseconds, so the frequency is 10^9 and the
 * tick count is milliseconds. local_time reads CLOCK_REALTIME and splits it with localtime_r.
 */
#include <atomic>
#include <ctime>

#include "platform/clock.h"

namespace platform {
namespace {

std::atomic<ClockSource*> source_set{nullptr};  // nullptr: the monotonic clock

uint64_t monotonic_nanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

}  // namespace

void set_clock_source(ClockSource* source) { source_set.store(source, std::memory_order_release); }

uint64_t performance_counter() {
    ClockSource* source = source_set.load(std::memory_order_acquire);
    return source ? source->performance_counter() : monotonic_nanoseconds();
}

uint64_t performance_frequency() {
    ClockSource* source = source_set.load(std::memory_order_acquire);
    return source ? source->performance_frequency() : 1000000000u;
}

uint32_t tick_count() {
    ClockSource* source = source_set.load(std::memory_order_acquire);
    // The cast keeps the low 32 bits, which makes the tick count wrap at 2^32.
    return source ? source->tick_count() : uint32_t(monotonic_nanoseconds() / 1000000u);
}

LocalTime local_time() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    return LocalTime{
        parts.tm_year + 1900, parts.tm_mon + 1,         parts.tm_mday, parts.tm_hour, parts.tm_min,
        parts.tm_sec,         int(ts.tv_nsec / 1000000)};
}

}  // namespace platform
