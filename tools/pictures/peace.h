#pragma once

#include <cairo.h>

namespace pictures {

// The closing picture: a peace emblem in red, gold and green rings, glowing on the night sky.
void draw_peace(cairo_t* cr, int width, int height);

}  // namespace pictures
