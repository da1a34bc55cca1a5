#pragma once
// The show's random numbers: draws from the C library's generator, and random(a, b) over them.
//
// The layouts that use them are written for draws from 0 to 32767. Where the library's RAND_MAX
// is larger (glibc: 2^31 - 1) a draw keeps the top 15 bits of rand(), so random(a, b) stays
// within a..b; where RAND_MAX is 32767 a draw is rand() itself.

constexpr int RANDOM_DRAW_MAX = 32767;

// The next rand(), narrowed to 0..RANDOM_DRAW_MAX.
int random_draw();

// a + draw / 32767 * (b - a), in single precision: a for draw 0, b for draw 32767.
float random_between(float a, float b, int draw);

// The same with the next random_draw().
float random_between(float a, float b);
