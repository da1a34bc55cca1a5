/*
 * Draws the overlay effects: Blinker and Fader turn the time into a strength through the overlay
 * arithmetic and, when there is one, hand a colour to draw_overlay, which sets the blend state and
 * replaces both matrices before drawing one quad.
 */
#include "effects/effect.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "util/error/error.h"
#include "util/shaderprogram/shaderprogram.h"

namespace Effects {

void Effect::render(float) { report_fatal_location(); }

void Blinker::render(float time) {
    const std::optional<float> alpha = blink_alpha(times, attack, release, time);
    if (!alpha) return;
    // Writes into the member, so the colour keeps the last flash's alpha between calls.
    color[3] = *alpha;
    draw_overlay(color);
}

void Fader::render(float time) {
    const std::optional<float> f = fade_amount(start_time, end_time, time);
    if (!f) return;
    draw_overlay(mix_color(start_color, end_color, *f));
}

void set_overlay_state(const Rgba& color) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(color.data());
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    ShaderProgram::unbind();
}

void draw_overlay(const Rgba& color) {
    set_overlay_state(color);

    glMatrixMode(GL_MODELVIEW);
    // Both matrices are replaced without a push, so the caller's are lost.
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);

    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace Effects
