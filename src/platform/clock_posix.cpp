#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

uint64_t monotonic_nanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

}  // namespace

uint64_t performance_counter() { return monotonic_nanoseconds(); }

uint64_t performance_frequency() { return 1000000000u; }

uint32_t tick_count() { return uint32_t(monotonic_nanoseconds() / 1000000u); }

LocalTime local_time() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min,         parts.tm_sec,     int(ts.tv_nsec / 1000000)};
}

}  // namespace platform
