#pragma once
// The sprite field's four pictures, each a figure on a clear ground, square, drawn in a 512 x 512
// frame scaled to the picture's width.
#include <cairo.h>

namespace pictures {

// A long wooden pipe lying across the picture, smoke rising from its bowl.
void draw_pipe(cairo_t* cr, int width, int height);
// A five-pointed golden star with lit and shaded facets.
void draw_star(cairo_t* cr, int width, int height);
// A clay flower pot with a leafy green plant; also tiled on the cubes of the field's floor.
void draw_pot(cairo_t* cr, int width, int height);
// A giraffe standing side on, head high.
void draw_giraffe(cairo_t* cr, int width, int height);

}  // namespace pictures
