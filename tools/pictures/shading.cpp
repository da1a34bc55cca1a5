#include "shading.h"

#include <cmath>
#include <initializer_list>

namespace pictures {

void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void shade(cairo_t* cr, double x0, double y0, double x1, double y1, const Colour& light, const Colour& mid,
           const Colour& dark) {
    cairo_pattern_t* fill = cairo_pattern_create_linear(x0, y0, x1, y1);
    add_stop(fill, 0.0, light);
    add_stop(fill, 0.5, mid);
    add_stop(fill, 1.0, dark);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
}

void rim_and_outline(cairo_t* cr, double width) {
    for (double w : {width * 5, width * 3}) {
        set_colour(cr, LAMP_AMBER, 0.07);
        cairo_set_line_width(cr, w);
        cairo_stroke_preserve(cr);
    }
    set_colour(cr, NIGHT_DEEP, 0.9);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

}  // namespace pictures
