/*
 * Replays a list of line and curve segments after a move to the start point, then closes the
 * sub-path, giving one closed outline.
 */
#include "closed_path.h"

namespace pictures {

void Segment::add_to(cairo_t* cr) const {
    const double* p = points_;
    if (curve_)
        cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
    else
        cairo_line_to(cr, p[0], p[1]);
}

void closed_path(cairo_t* cr, double x, double y, std::initializer_list<Segment> segments) {
    cairo_move_to(cr, x, y);
    for (const Segment& segment : segments) segment.add_to(cr);
    cairo_close_path(cr);
}

}  // namespace pictures
