#pragma once
// The noise's picture is a fixed function of the time value: the C library's generator is seeded
// with the value's 32-bit pattern and its first number picks the pattern.

namespace Effects {

// The `time` uniform of the noise program for a time value: first rand() after srand(bit pattern of
// time), times 100, plus 100. Leaves rand seeded so.
float noise_time_uniform(float time);

}  // namespace Effects
