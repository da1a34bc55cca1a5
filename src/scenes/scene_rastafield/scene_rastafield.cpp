#include "scenes/scene_rastafield/scene_rastafield.h"

#include <algorithm>

#include "scenes/scene_rastafield/sprite_field.h"
#include "util/math/random.h"
#include "util/math/view_matrices.h"
#include "util/music/music.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

const char* const SPRITE_IMAGES[FIELD_TEXTURES] = {
    "data/rastafield/pipe.png",
    "data/rastafield/stjerne.png",
    "data/rastafield/pot.png",
    "data/rastafield/giraff.png",
};
constexpr float CAMERA_NEAR = 0.1f, CAMERA_FAR = 5000.0f;
// Texture coordinates of the corners, in the order of SpriteCorners.
constexpr int CORNER_ST[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

RastaField::~RastaField() {
    for (const std::unique_ptr<Texture>& texture : textures) texture->destroy();
}

void RastaField::init() {
    for (const char* image : SPRITE_IMAGES) textures.push_back(std::make_unique<Texture>(image, true, false));

    camera.look_at(0, 0, 0, 0, 0, 10, 0, 1, 0);
    camera.set_znear(CAMERA_NEAR);
    camera.set_zfar(CAMERA_FAR);

    // Drawn from the generator before the Demo seeds it: the same field on every run.
    for (const SpritePlacement& p : lay_out_field(random_draw))
        sprites.push_back({p.position, p.speed, textures[p.texture].get(), p.angle, p.spin});
}

void RastaField::reshape(int width, int height) { Scene::reshape(width, height); }

void RastaField::render() {
    step();
    draw_sprites();
}

void RastaField::step() {
    const float beat_step = music->get_beat_step();
    corners.resize(sprites.size());
    texture_indices.resize(sprites.size());
    for (std::size_t k = 0; k < sprites.size(); ++k) {
        Sprite& sprite = sprites[k];
        // This frame draws the sprite where the last one left it, turned to its new angle.
        const Vector at = sprite.position;
        const SpriteStep next = step_sprite(k, at.x, sprite.angle, sprite.speed, sprite.spin, beat_step);
        sprite.position.x = next.x;
        sprite.angle = next.angle;
        corners[k] = sprite_corners(at, sprite.angle);
        texture_indices[k] =
            std::size_t(std::find_if(textures.begin(), textures.end(),
                                     [&](const auto& t) { return t.get() == sprite.texture; }) -
                        textures.begin());
    }
}

void RastaField::draw_sprites() {
    camera.apply(window_width, window_height, aspect, 1.0f);
    const CameraProjection projection = camera.projection(window_width, window_height, aspect, 1.0f);
    const Matrix clip_from_world =
        perspective_matrix(projection.yfov, projection.aspect, projection.znear, projection.zfar) *
        camera.get_matrix();
    const Viewport viewport{projection.viewport_x, projection.viewport_y, projection.viewport_width,
                            projection.viewport_height};
    glEnable(GL_BLEND);
    shader_library->get("nolight_tex")->bind();

    screen_boxes.resize(corners.size());
    for (std::size_t k = 0; k < corners.size(); ++k)
        screen_boxes[k] = sprite_screen_box(corners[k], clip_from_world, viewport);

    // One texture change per batch rather than per sprite: with a software renderer each change
    // costs as much as drawing a small sprite. Overlapping sprites keep their order, so the
    // picture is the one the list order draws.
    for (const SpriteBatch& batch : batch_sprites(texture_indices, screen_boxes)) {
        textures[batch.texture]->bind(0);
        glBegin(GL_QUADS);
        for (std::size_t k : batch.sprites)
            for (int n = 0; n < 4; ++n) {
                glTexCoord2i(CORNER_ST[n][0], CORNER_ST[n][1]);
                glVertex3f(corners[k].corner[n].x, corners[k].corner[n].y, corners[k].corner[n].z);
            }
        glEnd();
    }
    // Later scenes draw over the field whatever their depth.
    glClear(GL_DEPTH_BUFFER_BIT);
}
