#pragma once

#include <cairo.h>

namespace pictures {

// Draws a stylised moth seen from above, centred on (x, y) with its wings spread over `wingspan`
// pixels. Both halves are the same drawing mirrored, so the moth is exactly symmetric.
void draw_moth(cairo_t* cr, double x, double y, double wingspan);

}  // namespace pictures
