/*
 * Draws the noise program over the unit square, either into whatever framebuffer is bound or into
 * the effect's own target; the program's time uniform comes from noise_time_uniform, which reseeds
 * the show's generator on every draw.
 */
#include "effects/noise/noise.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <new>

#include "effects/noise/noise_seed.h"
#include "util/error/error.h"
#include "util/fbo/fbo.h"
#include "util/shaderprogram/shaderprogram.h"

namespace Effects {

namespace {
constexpr int NOISE_TARGET_SIZE = 512;
constexpr int NOISE_TARGET_TYPE = 5;  // one RGBA8 texture without mipmaps
}  // namespace

Noise::Noise() {
    ShaderProgram* noiseshader =
        new (std::nothrow) ShaderProgram("data/effects/noise/noise.vert", "data/effects/noise/noise.frag");
    fatal_null_check(noiseshader);
    noise_shader.reset(noiseshader);
    target = std::make_unique<FBO>(NOISE_TARGET_SIZE, NOISE_TARGET_SIZE, NOISE_TARGET_TYPE);
}

Noise::~Noise() = default;

void Noise::render(float time) { draw(time); }

Texture* Noise::render_to_texture(float time) {
    target->bind(true);
    draw(time);
    target->unbind();
    return get_texture();
}

// The uniform is discarded; only the reseeding of the generator is wanted.
void Noise::advance_random_numbers(float time) { noise_time_uniform(time); }

Texture* Noise::get_texture() const { return target->get_texture(0); }

void Noise::draw(float time) const {
    // The same state as the overlays, then the noise program bound over it; the program stays
    // bound after draw returns.
    set_overlay_state(color);

    const float pattern = noise_time_uniform(time);
    noise_shader->bind();
    noise_shader->set_float("time", pattern);

    glMatrixMode(GL_MODELVIEW);
    // Unlike draw_overlay, both matrices are pushed and popped, so the caller's survive.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

}  // namespace Effects
