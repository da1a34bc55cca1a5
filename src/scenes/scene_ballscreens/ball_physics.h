#pragma once
// The heap of balls without a display: where a drop or a throw puts them, one frame of their fall,
// collisions and bounces on the floor, and which screen a beat refreshes.
#include <vector>

#include "util/math/vector.h"

struct BallWorld {
    float gravity;     // units per beat squared, downwards
    float damping;     // speed factor after a bounce or collision
    float radius;      // of every ball
    float floor_size;  // edge of the square floor, centred on the origin at height 0
};

struct Balls {
    std::vector<Vector> positions;
    std::vector<Vector> velocities;
    std::vector<bool> hit_flags;  // bounced or collided in the last step
};

// Ball i's place in its 4 x 4 x 4 block, 2.5 apart and centred over the origin, the lowest layer
// at 2.5 + lift.
Vector ball_start_position(unsigned i, float lift);

// Every ball back in the block with a random drift of length 0.01 (z then the angle drawn from
// rand) plus vy upwards; no flags.
void reset_balls(Balls& balls, float vy, float lift);

// One frame of dt beats: gravity and the move, collisions with the balls after it in index order
// (touching and approaching: the speeds along the line of centres exchanged), the floor's bounce;
// then every ball that hit something is carried on once more and damped.
void update_balls(Balls& balls, float dt, const BallWorld& world);

// The screen refreshed at local beat lt (from 36 on): (whole beats * 5) mod 12.
unsigned refreshed_screen(float local_beat);
