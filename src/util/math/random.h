#pragma once
// The show's random numbers: one generator the show owns (glibc's `rand` sequence for a seed, out
// of reach of anything else in the process), and random(a, b) over its draws.
//
// The layouts that use them are written for draws from 0 to 32767: a draw keeps the top 15 bits
// of the generator's 31-bit number, so random(a, b) stays within a..b.
#include "util/math/random_generator.h"

constexpr int RANDOM_DRAW_MAX = 32767;

// The show's generator. The show seeds it with the clock, the renderer with --seed, the noise with
// its time; used on the frame loop's thread only.
RandomGenerator& show_random();

// The show generator's next number, narrowed to 0..RANDOM_DRAW_MAX.
int random_draw();

// a + draw / 32767 * (b - a), in single precision: a for draw 0, b for draw 32767.
float random_between(float a, float b, int draw);

// The same with the next random_draw().
float random_between(float a, float b);
