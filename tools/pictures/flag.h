#pragma once

#include <cairo.h>

namespace pictures {

// The waving flag's cloth: red, gold and green bands with folds and a hem, and the moth in a
// roundel in the middle. Laid out for a flag three times as wide as it is high.
void draw_flag(cairo_t* cr, int width, int height);

}  // namespace pictures
