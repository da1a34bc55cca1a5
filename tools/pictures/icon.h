#pragma once

#include <cairo.h>

namespace pictures {

// The application icon: the logo's moth to its lamp's glow on a tile of night sky with rounded
// corners, clear around the tile. Square; drawn for each size apart, so small icons stay sharp.
void draw_icon(cairo_t* cr, int width, int height);

}  // namespace pictures
