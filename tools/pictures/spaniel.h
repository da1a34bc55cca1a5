#pragma once

#include <cairo.h>

namespace pictures {

// A crowned spaniel sitting in profile, facing right, holding a staff with a pennant; nothing but
// the dog, its staff and its shadow is painted, so the rest stays transparent.
void draw_spaniel(cairo_t* cr, int width, int height);

}  // namespace pictures
