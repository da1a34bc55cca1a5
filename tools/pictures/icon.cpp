#include "icon.h"

#include <algorithm>
#include <cmath>

#include "moth.h"
#include "night_backdrop.h"
#include "palette.h"
#include "shading.h"

namespace pictures {

void draw_icon(cairo_t* cr, int width, int height) {
    const double size = std::min(width, height);
    // Desktop icons leave a small margin inside their square; the tile fills the rest.
    const double margin = std::max(1.0, std::round(size / 24));
    const double side = size - 2 * margin;
    const double radius = side * 0.18;
    const double centre = size / 2.0;

    cairo_save(cr);
    rounded_rect(cr, margin, margin, side, side, radius);
    cairo_clip(cr);
    draw_night_backdrop(cr, int(size), int(size), centre, centre);
    // The wings reach further below the body's centre than above it; lift the moth to balance.
    draw_moth(cr, centre, centre - side * 0.04, side * 0.9);
    cairo_restore(cr);

    // A gold rim, one pixel at the smallest size, keeps the dark tile apart from a dark panel.
    const double rim = std::max(1.0, size / 96);
    rounded_rect(cr, margin + rim / 2, margin + rim / 2, side - rim, side - rim, radius - rim / 2);
    set_colour(cr, GOLD, 0.55);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
}

}  // namespace pictures
