#pragma once
// An outline given as its points: a figure lists where its edges run and this draws them.
#include <cairo.h>

#include <initializer_list>

namespace pictures {

// From the current point: a straight line to (x, y), or a Bézier curve through the control points
// (x1, y1) and (x2, y2) to (x, y).
class Segment {
public:
    Segment(double x, double y) : curve_(false), points_{x, y} {}
    Segment(double x1, double y1, double x2, double y2, double x, double y)
        : curve_(true), points_{x1, y1, x2, y2, x, y} {}

    void add_to(cairo_t* cr) const;

private:
    bool curve_;
    double points_[6];
};

// Adds a closed sub-path to the current path: from (x, y) through `segments` and back.
void closed_path(cairo_t* cr, double x, double y, std::initializer_list<Segment> segments);

}  // namespace pictures
