#pragma once

#include <cairo.h>

namespace pictures {

// The show's logo: the moth drawn to a lamp's glow above the name, on a night sky.
void draw_logo(cairo_t* cr, int width, int height);

}  // namespace pictures
