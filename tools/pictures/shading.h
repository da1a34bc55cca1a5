#pragma once
// The painted look the figures share: gradient fills, a faint lamp-lit rim, a dark outline and
// details painted inside a shape.
#include <cairo.h>

#include <initializer_list>

#include "palette.h"

namespace pictures {

// Adds an ellipse centred on (x, y) to the path as a sub-path of its own.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry);

// Adds a w x h rectangle at (x, y) with corners rounded to radius r as a sub-path of its own.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);

// Fills the current path with a linear gradient from light through mid to dark along
// (x0, y0)-(x1, y1) and keeps the path.
void shade(cairo_t* cr, double x0, double y0, double x1, double y1, const Colour& light, const Colour& mid,
           const Colour& dark);

// Fills the current path with a flat colour; the path is used up.
void fill(cairo_t* cr, const Colour& colour, double alpha = 1.0);

// Strokes the current path `width` wide; the path is used up, or kept by stroke_preserve.
void stroke(cairo_t* cr, double width, const Colour& colour, double alpha = 1.0);
void stroke_preserve(cairo_t* cr, double width, const Colour& colour, double alpha = 1.0);

// The dark outline: the current path stroked in the night's deepest colour; the path is used up.
void outline(cairo_t* cr, double width, double alpha);

// Lamp light catching the edge of the current path: faint amber strokes of these widths, the
// path kept.
void lamp_rim(cairo_t* cr, std::initializer_list<double> widths, double alpha);

// Lamp light catching the edge of the current path (wide faint strokes), then its dark outline
// `width` wide; the path is used up.
void rim_and_outline(cairo_t* cr, double width);

// A soft dark pool on the ground, an ellipse centred on (x, y) fading outwards.
void ground_shadow(cairo_t* cr, double x, double y, double rx, double ry);

// Runs `details` clipped to the current path, starting on an empty path; the clip ends with it.
template <typename Details>
void clipped(cairo_t* cr, Details details) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    details();
    cairo_restore(cr);
}

// A filled shape finished: `details` painted inside the current path, then the shape's rim and
// outline `width` wide. The details replace the path, so `path(cr)` draws it again.
template <typename Path, typename Details>
void with_details(cairo_t* cr, Path path, double width, Details details) {
    clipped(cr, details);
    path(cr);
    rim_and_outline(cr, width);
}

}  // namespace pictures
