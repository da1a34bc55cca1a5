/*
 * Stateless helpers for the hopping floor: hop_step bounds the time step that hop_cube integrates
 * with, bounce_centre and bounce_speed turn a drum note into vertical speeds, and
 * floor_entry_shift offsets the look-at target.
 */
#include "scenes/scene_zozuderede/hops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float MAX_STEP = 0.1f;
constexpr float ENTRY_BEATS = 4.0f;
constexpr float ENTRY_REACH = 375.0f;
constexpr float FALLOFF_PER_CELL = 0.15f;

}  // namespace

// A negative beat advance gives 0, so the cubes hold still; a large jump is cut to 0.1 beat.
float hop_step(float beat_step) { return std::max(0.0f, std::min(beat_step, MAX_STEP)); }

void hop_cube(Vector& position, Vector& velocity, float dt, const HopPhysics& physics) {
    velocity.y -= physics.gravity * dt;
    position = position + dt * velocity;
    if (position.y - physics.floor_height <= 0.0f) {
        velocity.y = std::fabs(velocity.y);
        position = position + dt * velocity;
        velocity = physics.damping * velocity;
    }
}

float bounce_speed(unsigned column, unsigned row, unsigned bounce_x, unsigned bounce_y, float gravity) {
    const int dist = std::abs(int(bounce_x) - int(column)) + std::abs(int(bounce_y) - int(row));
    // Example: gravity 50, three columns and one row away (dist 4): 25 / (4 * 0.15 + 1) = 15.625.
    return (gravity / 2.0f) / (float(dist) * FALLOFF_PER_CELL + 1.0f);
}

std::optional<std::pair<unsigned, unsigned>> bounce_centre(size_t note, unsigned columns, unsigned rows) {
    if (note == 0) return std::make_pair(columns / 4, rows / 2);
    if (note == 1 || note == 3) return std::make_pair(3 * columns / 4, rows / 2);
    return std::nullopt;
}

float floor_entry_shift(float beat, float start, float end) {
    const float since_start = beat - start;
    const float to_end = end - beat;
    float k = 0.0f;
    // When both windows apply, the start one wins. Example: 2 beats in, k = 0.5 and the shift is
    // -93.75.
    if (since_start < ENTRY_BEATS)
        k = 1.0f - since_start / ENTRY_BEATS;
    else if (to_end < ENTRY_BEATS)
        k = 1.0f - to_end / ENTRY_BEATS;
    return -k * k * ENTRY_REACH;
}
