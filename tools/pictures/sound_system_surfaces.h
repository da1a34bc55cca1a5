#pragma once
// The surfaces of the sound-system model: a speaker grille, an amplifier's front panel, a mixing
// desk's control surface, stage planks and a hanging banner. Each fills the whole picture.
#include <cairo.h>

namespace pictures {

void draw_speaker_grille(cairo_t* cr, int width, int height);
void draw_amplifier_panel(cairo_t* cr, int width, int height);
void draw_mixing_desk(cairo_t* cr, int width, int height);
void draw_stage_planks(cairo_t* cr, int width, int height);
void draw_sound_banner(cairo_t* cr, int width, int height);

}  // namespace pictures
