#pragma once
// A clock that moves only as the test says: set as the platform's clock source for its lifetime,
// a 1 GHz counter whose tick count is its whole milliseconds. It counts the readings taken.
#include <cstdint>

#include "platform/clock.h"

class FakeClock : public platform::ClockSource {
public:
    FakeClock() { platform::set_clock_source(this); }
    ~FakeClock() override { platform::set_clock_source(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves the clock on before the next reading.
    void advance(uint64_t nanoseconds) {
        now_ += nanoseconds;
        reads_of_now_ = 0;
    }

    // From here on the clock moves by itself: each value is read `reads_per_value` times, and the
    // reading after that finds the clock `step` nanoseconds later. The value last read counts as
    // read once.
    void move_every(int reads_per_value, uint64_t step) {
        reads_per_value_ = reads_per_value;
        step_ = step;
        reads_of_now_ = 1;
    }

    // Readings of the counter or of the tick count so far.
    int reads() const { return reads_; }

    uint64_t performance_counter() override { return read(); }
    uint64_t performance_frequency() override { return 1000000000u; }
    uint32_t tick_count() override { return uint32_t(read() / 1000000u); }

private:
    uint64_t read() {
        if (step_ != 0 && reads_of_now_ >= reads_per_value_) {
            now_ += step_;
            reads_of_now_ = 0;
        }
        ++reads_of_now_;
        ++reads_;
        return now_;
    }

    uint64_t now_ = 1000000000u;  // 1 s: a reading used without its start subtracted is a second off
    uint64_t step_ = 0;           // 0: still until advanced
    int reads_per_value_ = 1;
    int reads_of_now_ = 0;
    int reads_ = 0;
};
