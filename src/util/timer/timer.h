#pragma once
// The frame-time smoother: the average of the last five frame durations, each clipped to 0.25 s,
// over the high-resolution counter.

void timer_init();
// Seconds since timer_init.
float timer_now();
// Marks the end of a frame; waits until the counter has moved on since the last tick.
void timer_tick();
float average_frame_time();
