#pragma once
// The field drawn in few texture changes without changing the picture: where each sprite lands
// on the screen, and an order of drawing that groups sprites of one texture while every two
// sprites that could touch the same pixel keep the order of the list.
#include <cstddef>
#include <optional>
#include <vector>

#include "util/math/matrix.h"

// A sprite's four corners in the world, counter-clockwise from the lower left, the order of its
// texture coordinates (0, 0), (1, 0), (1, 1), (0, 1).
struct SpriteCorners {
    Vector corner[4];
};

// The quad of a sprite centred on `at` turned by `angle` degrees about the z axis, lying at
// twice the sprite's depth: the transform glTranslatef(at) and glRotatef(angle, 0, 0, 1) make
// of the corners (+-0.5, +-0.5, at.z).
SpriteCorners sprite_corners(const Vector& at, float angle);

// An area of window pixels, edges included.
struct ScreenBox {
    float x0, y0, x1, y1;
};

struct Viewport {
    int x, y, width, height;
};

// The pixels the quad can touch, a pixel's margin round the projected corners included; none
// when it lies wholly outside the viewport or reaches behind the eye. `clip_from_world` is the
// projection times the view.
std::optional<ScreenBox> sprite_screen_box(const SpriteCorners& quad, const Matrix& clip_from_world,
                                           const Viewport& viewport);

bool boxes_overlap(const ScreenBox& a, const ScreenBox& b);

struct SpriteBatch {
    std::size_t texture;
    std::vector<std::size_t> sprites;  // list positions, in list order
};

// Batches of one texture each, to be drawn in the order given, holding every sprite that has a
// box (`textures[k]` and `boxes[k]` for list position k). Sprites whose boxes overlap are drawn
// in list order; sprites whose boxes do not can be drawn in any order, as no pixel sees both.
std::vector<SpriteBatch> batch_sprites(const std::vector<std::size_t>& textures,
                                       const std::vector<std::optional<ScreenBox>>& boxes);
