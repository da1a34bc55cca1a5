#pragma once

#include <cairo.h>

namespace pictures {

// The fire effect's spark texture, tiling in both directions: turbulent red-orange flame wisps
// (strong in red, weaker in green, almost none in blue) strewn with white-hot sparks and a few
// short spark trails, the only places where blue is bright. The effect reads wisps from red and
// sparks from blue.
void draw_flames(cairo_t* cr, int width, int height);

}  // namespace pictures
