#pragma once
// The painted look the figures share: gradient fills, a faint lamp-lit rim and a dark outline.
#include <cairo.h>

#include "palette.h"

namespace pictures {

// Adds an ellipse centred on (x, y) to the path as a sub-path of its own.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry);

// Fills the current path with a linear gradient from light through mid to dark along
// (x0, y0)-(x1, y1) and keeps the path.
void shade(cairo_t* cr, double x0, double y0, double x1, double y1, const Colour& light, const Colour& mid,
           const Colour& dark);

// Lamp light catching the edge of the current path (wide faint strokes), then its dark outline
// `width` wide; the path is used up.
void rim_and_outline(cairo_t* cr, double width);

}  // namespace pictures
