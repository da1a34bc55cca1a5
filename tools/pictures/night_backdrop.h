#pragma once

#include <cairo.h>

namespace pictures {

// Fills the whole picture with a night sky: dark blue falling to black at the edges, a warm lamp
// glow centred on (glow_x, glow_y) and a sparse field of faint stars from a fixed seed.
void draw_night_backdrop(cairo_t* cr, int width, int height, double glow_x, double glow_y);

}  // namespace pictures
