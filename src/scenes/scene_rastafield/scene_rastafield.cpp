#include "scenes/scene_rastafield/scene_rastafield.h"

#include "scenes/scene_rastafield/sprite_field.h"
#include "util/math/random.h"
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
constexpr float HALF_SIZE = 0.5f;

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
    const float beat_step = music->get_beat_step();
    camera.apply(window_width, window_height, aspect, 1.0f);
    glEnable(GL_BLEND);
    shader_library->get("nolight_tex")->bind();

    for (std::size_t k = 0; k < sprites.size(); ++k) {
        Sprite& sprite = sprites[k];
        sprite.texture->bind(0);
        // This frame draws the sprite where the last one left it, turned to its new angle.
        const Vector at = sprite.position;
        const SpriteStep next = step_sprite(k, at.x, sprite.angle, sprite.speed, sprite.spin, beat_step);
        sprite.position.x = next.x;
        sprite.angle = next.angle;

        glPushMatrix();
        glTranslatef(at.x, at.y, at.z);
        glRotatef(sprite.angle, 0, 0, 1);
        // The quad stands at the sprite's depth again past the translation: twice as far.
        glBegin(GL_QUADS);
        glTexCoord2i(0, 0);
        glVertex3f(-HALF_SIZE, -HALF_SIZE, at.z);
        glTexCoord2i(1, 0);
        glVertex3f(HALF_SIZE, -HALF_SIZE, at.z);
        glTexCoord2i(1, 1);
        glVertex3f(HALF_SIZE, HALF_SIZE, at.z);
        glTexCoord2i(0, 1);
        glVertex3f(-HALF_SIZE, HALF_SIZE, at.z);
        glEnd();
        glPopMatrix();
    }
    // Later scenes draw over the field whatever their depth.
    glClear(GL_DEPTH_BUFFER_BIT);
}
