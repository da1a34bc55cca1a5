/*
 * Turns a list of stops into the Cairo source: each public function creates its linear or radial
 * pattern and passes it to set_gradient, which adds the stops and installs it.
 */
#include "gradient.h"

namespace pictures {
namespace {

void set_gradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
    for (const Stop& stop : stops) add_stop(pattern, stop.offset, stop.colour, stop.alpha);
    cairo_set_source(cr, pattern);
    // Destroying only after cairo_set_source matters, because the source then holds the pattern;
    // destroying first would free it before use.
    cairo_pattern_destroy(pattern);
}

}  // namespace

void set_linear_gradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                         std::initializer_list<Stop> stops) {
    set_gradient(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void set_radial_gradient(cairo_t* cr, const Circle& from, const Circle& to,
                         std::initializer_list<Stop> stops) {
    set_gradient(cr, cairo_pattern_create_radial(from.x, from.y, from.r, to.x, to.y, to.r), stops);
}

}  // namespace pictures
