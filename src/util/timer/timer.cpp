/*
 * Keeps one global frame clock. timer_init fixes the counter's scale and start. Each timer_tick
 * stores the clipped time since the previous tick in a five-slot ring and refreshes the average.
 */
#include "util/timer/timer.h"

#include <cstdint>

#include "platform/clock.h"

namespace {

constexpr int HISTORY_SIZE = 5;
constexpr float LONGEST_FRAME = 0.25f;  // a hitch or the first frame counts no more than this

struct TimerState {
    float seconds_per_count = 0.001f;
    uint64_t start_count = 0;
    float last_time = 0.0f;
    float current_time = 0.0f;
    uint8_t slot = 0;
    float history[HISTORY_SIZE] = {0.0001f, 0.0001f, 0.0001f, 0.0001f, 0.0001f};
    float average = 0.0001f;
};

TimerState timer;

}  // namespace

void timer_init() {
    // When the counter reports no frequency, the scale stays at 1 ms per count and the start keeps
    // its earlier value.
    timer.seconds_per_count = 0.001f;
    const uint64_t frequency = platform::performance_frequency();
    if (frequency != 0) {
        timer.seconds_per_count = float(1.0 / double(frequency));
        timer.start_count = platform::performance_counter();
    }
}

float timer_now() {
    return float(platform::performance_counter() - timer.start_count) * timer.seconds_per_count;
}

void timer_tick() {
    timer.slot = uint8_t((timer.slot + 1) % HISTORY_SIZE);
    do {
        timer.current_time = timer_now();
    } while (timer.current_time == timer.last_time);
    float delta = timer.current_time - timer.last_time;
    if (delta > LONGEST_FRAME) delta = LONGEST_FRAME;
    timer.history[timer.slot] = delta;
    timer.last_time = timer.current_time;
    float sum = 0.0f;
    for (float duration : timer.history) sum += duration;
    // Multiplying by 0.2 divides by the five slots. Four frames of 0.016 s plus one 2 s hitch
    // clipped to 0.25 s average 0.0628 s.
    timer.average = sum * 0.2f;
}

float average_frame_time() { return timer.average; }
