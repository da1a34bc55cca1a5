#pragma once
// The ball screens' two pictures of the logo's moth, on a clear ground.
#include <cairo.h>

namespace pictures {

// The moth in flight in the glow of a lamp, with motes of dust in the light; shown over the
// falling balls.
void draw_moth_in_glow(cairo_t* cr, int width, int height);
// The moth circling down to a glowing bulb.
void draw_moth_at_bulb(cairo_t* cr, int width, int height);

}  // namespace pictures
