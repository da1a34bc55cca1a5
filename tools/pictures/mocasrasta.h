#pragma once

#include <cairo.h>

namespace pictures {

// A smoker sitting on a stool in profile, facing right, in a striped knitted hat over long locks,
// holding a long pipe whose bowl rests low at the right, where the scene lights it; nothing but
// the figure, the stool, the pipe and their shadow is painted, so the rest stays transparent.
// Drawn for a square picture.
void draw_mocasrasta(cairo_t* cr, int width, int height);

}  // namespace pictures
