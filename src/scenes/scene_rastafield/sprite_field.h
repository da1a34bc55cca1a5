#pragma once
// The sprite field's arithmetic: where its sprites start and how each moves in a frame.
#include <cstddef>
#include <functional>
#include <vector>

#include "util/math/vector.h"

constexpr std::size_t FIELD_SPRITES = 1025;
constexpr std::size_t FIELD_TEXTURES = 4;

// A sprite as laid out, before its texture index is turned into a texture.
struct SpritePlacement {
    Vector position;
    float speed = 0.0f;       // units per beat
    std::size_t texture = 0;  // index into the field's textures
    float angle = 0.0f;       // degrees
    float spin = 0.0f;        // degrees per beat, negative
};

// The sprite at list position k drifts down to x = -limit(k) and comes back at +limit(k):
// 0.1 k + 0.2.
float field_limit(std::size_t k);

// The field in list (drawing) order. List position k is made with i = 1024 - k, so the farthest
// sprite comes first: L = 0.1 i + 0.2, x = 2 L + 30, y = random(-L, L), z = 0.1 i + 3,
// speed = random(0.5, 5), texture i mod 4, angle = random(0, 6.2831855), spin = -random(10, 50).
// Each sprite takes four draws from `draw` (each 0..32767), in that order.
std::vector<SpritePlacement> lay_out_field(const std::function<int()>& draw);

struct SpriteStep {
    float x;
    float angle;
};

// A sprite at list position k after a frame in which the music advanced by `beat_step` beats:
// turned by -spin * beat_step degrees and moved by -speed * beat_step in x; once below
// -limit(k) it comes back at +limit(k). The limit is the list position's, whatever i made it.
SpriteStep step_sprite(std::size_t k, float x, float angle, float speed, float spin, float beat_step);
