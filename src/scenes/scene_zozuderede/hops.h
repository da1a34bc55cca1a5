#pragma once
// The hopping floor's physics without a display: the time step, one cube's fall and bounce on the
// floor, the impulse a drum note gives round one grid cell, and the look-at's swing in and out.
#include <optional>
#include <utility>

#include "util/math/vector.h"

// The frame's beat advance as a physics step: at most 0.1 beat, never negative.
float hop_step(float beat_step);

struct HopPhysics {
    float gravity;
    float floor_height;
    float damping;
};

// One step of dt: gravity, the move, and on touching the floor the reflected speed carries the
// cube once more and is then damped.
void hop_cube(Vector& position, Vector& velocity, float dt, const HopPhysics& physics);

// The vertical speed a bounce centred on (bounce_x, bounce_y) gives the cube in (column, row):
// gravity / 2 at the centre, falling off with the grid distance |dx| + |dy|.
float bounce_speed(unsigned column, unsigned row, unsigned bounce_x, unsigned bounce_y, float gravity);

// The grid cell a drum note centres its bounce on: the first note the left quarter, the second
// and fourth the right quarter, both halfway up; other notes none.
std::optional<std::pair<unsigned, unsigned>> bounce_centre(size_t note, unsigned columns, unsigned rows);

// The look-at target's sideways offset: -k^2 * 375 over the first 4 beats (k = 1 - d / 4, d the
// beats since start) and again over the last 4 (d the beats to the end), else 0.
float floor_entry_shift(float beat, float start, float end);
