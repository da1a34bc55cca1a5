#pragma once
// Gradient sources given as their stops, so that a drawing lists its colours and no pattern
// bookkeeping. Cairo keeps its own reference to the source, so the pattern is released at once.
#include <cairo.h>

#include <initializer_list>

#include "palette.h"

namespace pictures {

struct Stop {
    double offset;
    Colour colour;
    double alpha = 1.0;
};

struct Circle {
    double x, y, r;
};

// The source becomes a linear gradient along (x0, y0)-(x1, y1).
void set_linear_gradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                         std::initializer_list<Stop> stops);

// The source becomes a radial gradient from circle `from` to circle `to`.
void set_radial_gradient(cairo_t* cr, const Circle& from, const Circle& to,
                         std::initializer_list<Stop> stops);

}  // namespace pictures
