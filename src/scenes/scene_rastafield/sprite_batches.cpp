#include "scenes/scene_rastafield/sprite_batches.h"

#include <algorithm>

namespace {

constexpr float HALF_SIZE = 0.5f;
// Rasterisation never reaches a pixel whose centre lies more than this outside the quad's
// projected corners: a pixel, with room for rounding.
constexpr float MARGIN = 1.0f;

}  // namespace

SpriteCorners sprite_corners(const Vector& at, float angle) {
    Matrix placed = Matrix::translation(at.x, at.y, at.z);
    placed.rotate(angle, 0, 0, 1);
    const float offsets[4][2] = {
        {-HALF_SIZE, -HALF_SIZE}, {HALF_SIZE, -HALF_SIZE}, {HALF_SIZE, HALF_SIZE}, {-HALF_SIZE, HALF_SIZE}};
    SpriteCorners quad;
    for (int n = 0; n < 4; ++n)
        quad.corner[n] = placed.transform_point({offsets[n][0], offsets[n][1], at.z, 1.0f});
    return quad;
}

std::optional<ScreenBox> sprite_screen_box(const SpriteCorners& quad, const Matrix& clip_from_world,
                                           const Viewport& viewport) {
    ScreenBox box{0, 0, 0, 0};
    for (int n = 0; n < 4; ++n) {
        const Vector& p = quad.corner[n];
        const Matrix& m = clip_from_world;
        // Before the division: a corner at or behind the eye has no place on the screen to bound.
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w <= 0.0f) return std::nullopt;
        const Vector ndc = m.transform_point(p);
        const float x = float(viewport.x) + (ndc.x + 1.0f) * 0.5f * float(viewport.width);
        const float y = float(viewport.y) + (ndc.y + 1.0f) * 0.5f * float(viewport.height);
        if (n == 0) box = {x, y, x, y};
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    box = {box.x0 - MARGIN, box.y0 - MARGIN, box.x1 + MARGIN, box.y1 + MARGIN};
    const bool outside = box.x1 < float(viewport.x) || box.y1 < float(viewport.y) ||
                         box.x0 > float(viewport.x + viewport.width) ||
                         box.y0 > float(viewport.y + viewport.height);
    if (outside) return std::nullopt;
    return box;
}

bool boxes_overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

std::vector<SpriteBatch> batch_sprites(const std::vector<std::size_t>& textures,
                                       const std::vector<std::optional<ScreenBox>>& boxes) {
    std::vector<SpriteBatch> drawn;
    // The batches still open, one per texture. Sprites in different open batches never overlap,
    // so the open batches may be closed in any order.
    std::vector<SpriteBatch> open;
    const auto close_all = [&] {
        for (SpriteBatch& batch : open)
            if (!batch.sprites.empty()) drawn.push_back(std::move(batch));
        open.clear();
    };
    for (std::size_t k = 0; k < textures.size(); ++k) {
        if (!boxes[k]) continue;
        const ScreenBox& box = *boxes[k];
        const auto covers_another_batch = [&] {
            for (const SpriteBatch& batch : open) {
                if (batch.texture == textures[k]) continue;
                for (std::size_t other : batch.sprites)
                    if (boxes_overlap(box, *boxes[other])) return true;
            }
            return false;
        };
        // A sprite over one of another open batch must come after it: everything open is drawn first.
        if (covers_another_batch()) close_all();
        auto same = std::find_if(open.begin(), open.end(),
                                 [&](const SpriteBatch& batch) { return batch.texture == textures[k]; });
        if (same == open.end()) same = open.insert(open.end(), SpriteBatch{textures[k], {}});
        same->sprites.push_back(k);
    }
    close_all();
    return drawn;
}
