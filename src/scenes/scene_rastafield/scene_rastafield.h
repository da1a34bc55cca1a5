#pragma once
// The show's background: a field of 1025 textured sprites drifting sideways at depths from 6 to
// 211 units, each turning slowly, drawn first in every frame and then left behind in depth so
// that every later scene draws over it.
#include <memory>
#include <vector>

#include "scenes/scene.h"
#include "scenes/scene_rastafield/sprite_batches.h"
#include "util/camera/camera.h"
#include "util/math/vector.h"
#include "util/texture/texture.h"

class RastaField : public Scene {
public:
    struct Sprite {
        Vector position;
        float speed;       // units per beat
        Texture* texture;  // one of `textures`
        float angle;       // degrees
        float spin;        // degrees per beat, negative
    };

    ~RastaField() override;

    void init() override;
    void render() override;
    void reshape(int width, int height) override;
    // Moves and turns every sprite by the frame's beat step; the quads of this frame are where
    // each sprite was before the move, turned to its new angle.
    void step() override;

    std::vector<Sprite> sprites;
    std::vector<std::unique_ptr<Texture>> textures;
    Camera camera;

private:
    void draw_sprites();

    // Per frame, kept to spare the allocations: each sprite's quad, where it lands on the screen
    // and the index of its texture.
    std::vector<SpriteCorners> corners;
    std::vector<std::optional<ScreenBox>> screen_boxes;
    std::vector<std::size_t> texture_indices;
};
