/*
 * Adds the shared shapes to a cairo path and paints them. rounded_rect and ellipse only build
 * sub-paths, shade and stroke_preserve paint but keep the path, and fill, stroke and outline use
 * it up. A caller therefore builds a shape, shades it, then finishes it with rim_and_outline, all
 * on one path.
 */
#include "shading.h"

#include <cmath>

#include "gradient.h"

namespace pictures {
namespace {

void set_pen(cairo_t* cr, double width, const Colour& colour, double alpha) {
    set_colour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
}

}  // namespace

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    // The scale turns a unit circle into the rx by ry ellipse, and the path keeps that shape after
    // restore drops the transform.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void shade(cairo_t* cr, double x0, double y0, double x1, double y1, const Colour& light, const Colour& mid,
           const Colour& dark) {
    set_linear_gradient(cr, x0, y0, x1, y1, {{0.0, light}, {0.5, mid}, {1.0, dark}});
    cairo_fill_preserve(cr);
}

void fill(cairo_t* cr, const Colour& colour, double alpha) {
    set_colour(cr, colour, alpha);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, double width, const Colour& colour, double alpha) {
    set_pen(cr, width, colour, alpha);
    cairo_stroke(cr);
}

void stroke_preserve(cairo_t* cr, double width, const Colour& colour, double alpha) {
    set_pen(cr, width, colour, alpha);
    cairo_stroke_preserve(cr);
}

void outline(cairo_t* cr, double width, double alpha) { stroke(cr, width, NIGHT_DEEP, alpha); }

void lamp_rim(cairo_t* cr, std::initializer_list<double> widths, double alpha) {
    for (double width : widths) stroke_preserve(cr, width, LAMP_AMBER, alpha);
}

void rim_and_outline(cairo_t* cr, double width) {
    // The wider rim goes first. At width 2 the rims are 10 and 6 wide, both at alpha 0.07, so
    // their overlap is brighter nearer the edge before the dark outline covers the line itself.
    lamp_rim(cr, {width * 5, width * 3}, 0.07);
    outline(cr, width, 0.9);
}

void ground_shadow(cairo_t* cr, double x, double y, double rx, double ry) {
    set_radial_gradient(cr, {x, y, 10}, {x, y, rx}, {{0.0, NIGHT_DEEP, 0.6}, {1.0, NIGHT_DEEP, 0.0}});
    ellipse(cr, x, y, rx, ry);
    cairo_fill(cr);
}

}  // namespace pictures
