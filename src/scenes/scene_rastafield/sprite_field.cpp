/*
 * Builds the field's starting layout and moves one sprite through a frame. lay_out_field counts i
 * down from 1024 to 0, so list position k holds i = 1024 - k, and takes the generator's draws in a
 * fixed order per sprite. step_sprite wraps a sprite using field_limit of its list position.
 */
#include "scenes/scene_rastafield/sprite_field.h"

#include "util/math/random.h"

namespace {

constexpr float SPREAD_PER_SPRITE = 0.1f;
constexpr float SPREAD_BASE = 0.2f;
constexpr float START_BEYOND = 30.0f;
constexpr float DEPTH_BASE = 3.0f;
constexpr float SLOWEST = 0.5f, FASTEST = 5.0f;
constexpr float FULL_TURN = 6.2831855f;  // the start angle's range, taken as degrees
constexpr float SLOWEST_SPIN = 10.0f, FASTEST_SPIN = 50.0f;

}  // namespace

float field_limit(std::size_t k) { return SPREAD_PER_SPRITE * float(k) + SPREAD_BASE; }

std::vector<SpritePlacement> lay_out_field(const std::function<int()>& draw) {
    std::vector<SpritePlacement> sprites;
    sprites.reserve(FIELD_SPRITES);
    // The test `i-- > 0` runs i from 1024 down to 0 without unsigned wrap-around. The first
    // sprite, i = 1024, gets spread 102.6, x = 235.2 and z = 105.4.
    for (std::size_t i = FIELD_SPRITES; i-- > 0;) {
        const float spread = SPREAD_PER_SPRITE * float(i) + SPREAD_BASE;
        SpritePlacement sprite;
        sprite.position.x = 2.0f * spread + START_BEYOND;
        sprite.position.y = random_between(-spread, spread, draw());
        sprite.position.z = SPREAD_PER_SPRITE * float(i) + DEPTH_BASE;
        sprite.speed = random_between(SLOWEST, FASTEST, draw());
        // For i = 1024 the texture is 1024 % 4 = 0.
        sprite.texture = i % FIELD_TEXTURES;
        sprite.angle = random_between(0.0f, FULL_TURN, draw());
        sprite.spin = -random_between(SLOWEST_SPIN, FASTEST_SPIN, draw());
        sprites.push_back(sprite);
    }
    return sprites;
}

SpriteStep step_sprite(std::size_t k, float x, float angle, float speed, float spin, float beat_step) {
    // Spin is negative, so subtracting spin times the step raises the angle: spin -20 over 0.5
    // beats adds 10 degrees.
    SpriteStep next{x - beat_step * speed, angle - spin * beat_step};
    const float limit = field_limit(k);
    // The overshoot is dropped rather than carried over: for k = 0 the limit is 0.2, so x = -0.3
    // becomes 0.2.
    if (next.x < -limit) next.x = limit;
    return next;
}
