/*
 * Moves 64 balls without any drawing, drop and bounce. Each ball starts in a 4 by 4 by 4 block. A
 * reset draws each ball a random drift from the shared generator. Each frame then applies gravity
 * and movement, swaps speeds on collision and bounces off the floor, and then damps every ball
 * that hit something. refreshed_screen maps a beat to one of twelve screens.
 */
#include "scenes/scene_ballscreens/ball_physics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "util/math/random.h"

namespace {

constexpr unsigned BALLS_PER_SIDE = 4;
constexpr float SPACING = 2.5f;
constexpr float DRIFT = 0.01f;
constexpr float PI = 3.14159265f;
constexpr float AFTER_HIT_CARRY = 1.1f;
constexpr unsigned SCREEN_COUNT = 12;
constexpr unsigned SCREEN_STRIDE = 5;

}  // namespace

// With half = 3 × 2.5 / 2 = 3.75, ball 21 sits at x = 1 × 2.5 − 3.75 = −1.25, y = 1 × 2.5 + 2.5 +
// lift = 5 + lift and z = (5 mod 4) × 2.5 − 3.75 = −1.25.
Vector ball_start_position(unsigned i, float lift) {
    const float half = float(BALLS_PER_SIDE - 1) * SPACING / 2.0f;
    return Vector{float(i % BALLS_PER_SIDE) * SPACING - half,
                  float(i / (BALLS_PER_SIDE * BALLS_PER_SIDE)) * SPACING + SPACING + lift,
                  float((i / BALLS_PER_SIDE) % BALLS_PER_SIDE) * SPACING - half, 1.0f};
}

void reset_balls(Balls& balls, float vy, float lift) {
    for (size_t i = 0; i < balls.positions.size(); ++i) {
        balls.positions[i] = ball_start_position(unsigned(i), lift);
        // A uniform z and a uniform angle give a direction spread evenly over the sphere. The two
        // draws come from the shared generator in this order, so reordering them changes every
        // later random number.
        const float z = random_between(-1.0f, 1.0f);
        const float phi = random_between(-PI, PI);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vector v{std::cos(phi) * ring * DRIFT, std::sin(phi) * ring * DRIFT, z * DRIFT, 1.0f};
        v.y += vy;
        balls.velocities[i] = v;
        balls.hit_flags[i] = false;
    }
}

void update_balls(Balls& balls, float dt, const BallWorld& world) {
    std::vector<Vector>& p = balls.positions;
    std::vector<Vector>& v = balls.velocities;
    const size_t n = p.size();
    // Squared distances are compared: with radius 1, balls touch when their centres are less than
    // 4 squared units apart.
    const float touching = (2.0f * world.radius) * (2.0f * world.radius);
    // All flags are cleared before the loop: a ball hit by one earlier in the order keeps its
    // flag through its own turn, so both balls of a collision are damped.
    balls.hit_flags.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        v[i].y -= world.gravity * dt;
        p[i] = p[i] + dt * v[i];
        for (size_t j = i + 1; j < n; ++j) {
            const Vector d = p[j] - p[i];
            const Vector rel = v[j] - v[i];
            // Only pairs that are both touching and closing count, so a pair already moving apart
            // is not swapped back.
            if (!(dot(d, d) < touching && dot(d, rel) < 0.0f)) continue;
            balls.hit_flags[i] = true;
            balls.hit_flags[j] = true;
            const Vector normal = normalized(d);
            const Vector along_i = dot(normal, v[i]) * normal;
            const Vector along_j = dot(normal, v[j]) * normal;
            // Swapping the speed components along the line of centres works as an elastic hit
            // between balls of equal mass.
            v[i] = v[i] + along_j - along_i;
            v[j] = v[j] + along_i - along_j;
        }
        const float half = world.floor_size / 2.0f;
        if (p[i].y - world.radius <= 0.0f && std::fabs(p[i].x - world.radius) < half &&
            std::fabs(p[i].z - world.radius) < half) {
            v[i].y = std::fabs(v[i].y);
            balls.hit_flags[i] = true;
        }
    }
    // Each ball that hit something moves once more, by 1.1 dt along its speed with gravity added
    // upward, which lifts it off what it hit; then its speed is damped.
    for (size_t i = 0; i < n; ++i) {
        if (!balls.hit_flags[i]) continue;
        Vector carry = v[i];
        carry.y += world.gravity;
        p[i] = p[i] + (AFTER_HIT_CARRY * dt) * carry;
        v[i] = world.damping * v[i];
    }
}

// Because 5 and 12 share no factor, twelve whole beats in a row each refresh a different screen.
// For example, beat 37.6 gives 37 × 5 = 185, and 185 mod 12 = 5.
unsigned refreshed_screen(float local_beat) {
    return (unsigned(int(local_beat)) * SCREEN_STRIDE) % SCREEN_COUNT;
}
