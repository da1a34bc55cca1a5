#pragma once
// The noise's picture is a fixed function of the time value: the show's generator is seeded with
// the value's 32-bit pattern and its first number picks the pattern.

namespace Effects {

// The `time` uniform of the noise program for a time value: the show generator's first number
// after seeding it with the bit pattern of time, times 100, plus 100. Leaves the generator seeded
// so: the draws after it follow from the time.
float noise_time_uniform(float time);

}  // namespace Effects
