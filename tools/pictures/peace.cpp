/*
 * Draws the closing picture in a unit of height/1080: the shared night backdrop with its glow
 * centred on the emblem, then the emblem, then three fading tricolour rules beneath it. The emblem
 * is layered in order, each part painting over the last: a warm halo, a dark shadow ring, three
 * tube-shaded ring bands, their outlines, and gold spokes clipped to the ring's inner edge. Each
 * Ring gives a band's radii as fractions, so the whole emblem scales from one radius.
 */
#include "peace.h"

#include <cmath>
#include <initializer_list>

#include "night_backdrop.h"
#include "palette.h"

namespace pictures {
namespace {

struct Ring {
    // Each ring's inner fraction equals the next ring's outer one, so the bands meet without gaps.
    double outer, inner;  // fractions of the emblem's radius
    Colour light, dark;
};

// The emblem's path: the circle's band between two radii, or the three spokes, stroked `width` wide.
void spokes(cairo_t* cr, double x, double y, double radius) {
    // The vertical spoke spans the full diameter; the two diagonals below end at 45 degrees, since
    // M_SQRT1_2 places their ends on the circle.
    cairo_move_to(cr, x, y - radius);
    cairo_line_to(cr, x, y + radius);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + side * radius * M_SQRT1_2, y + radius * M_SQRT1_2);
    }
}

void glow(cairo_t* cr, double x, double y, double radius) {
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, radius * 0.6, x, y, radius * 1.5);
    add_stop(halo, 0.0, LAMP_AMBER, 0.22);
    add_stop(halo, 0.4, EMBER, 0.10);
    add_stop(halo, 1.0, EMBER, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, x, y, radius * 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
}

// A band of the ring, shaded as a rounded tube lit from the upper left.
void ring(cairo_t* cr, double x, double y, double radius, const Ring& r) {
    const double outer = radius * r.outer, inner = radius * r.inner;
    // A new sub-path keeps each circle from being joined by a line to the previous point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // Drawn in the opposite direction to the outer circle, the inner one cancels it under the
    // default winding rule, leaving only the band filled.
    cairo_arc_negative(cr, x, y, inner, 2 * M_PI, 0);
    // The gradient runs across the band, dark at both edges and light at 0.45, which reads as a
    // round tube.
    cairo_pattern_t* tube = cairo_pattern_create_radial(x, y, inner, x, y, outer);
    add_stop(tube, 0.0, r.dark);
    add_stop(tube, 0.45, r.light);
    add_stop(tube, 1.0, r.dark);
    cairo_set_source(cr, tube);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so the pattern can be released once it is
    // set.
    cairo_pattern_destroy(tube);
    // The diagonal sheen lightens the upper left and darkens the lower right over the tube
    // shading.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(x - outer, y - outer, x + outer, y + outer);
    add_stop(sheen, 0.0, CREAM, 0.30);
    add_stop(sheen, 0.5, CREAM, 0.0);
    add_stop(sheen, 1.0, NIGHT_DEEP, 0.35);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
}

void outline_circle(cairo_t* cr, double x, double y, double radius, double width) {
    set_colour(cr, NIGHT_DEEP, 0.9);
    cairo_set_line_width(cr, width);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void emblem(cairo_t* cr, double x, double y, double radius) {
    glow(cr, x, y, radius);
    // Drop shadow of the whole emblem.
    set_colour(cr, NIGHT_DEEP, 0.5);
    cairo_set_line_width(cr, radius * 0.36);
    // A stroke 0.36r wide centred on 0.86r covers 0.68r to 1.04r, the whole emblem shifted
    // slightly down and right.
    cairo_arc(cr, x + radius * 0.03, y + radius * 0.05, radius * 0.86, 0, 2 * M_PI);
    cairo_stroke(cr);

    // The same inner edge sets the third ring's inner radius, its thicker outline and the spokes'
    // clip.
    const double inner_edge = 0.70;
    const Ring rings[] = {
        {1.00, 0.90, Colour{0.930, 0.120, 0.100}, DEEP_RED},
        {0.90, 0.80, PALE_GOLD, Colour{0.780, 0.500, 0.060}},
        {0.80, inner_edge, Colour{0.230, 0.640, 0.260}, DARK_GREEN},
    };
    // All bands are filled before any outline so no band paints over a neighbour's edge line.
    for (const Ring& r : rings) ring(cr, x, y, radius, r);
    for (const Ring& r : rings) outline_circle(cr, x, y, radius * r.outer, radius * 0.012);
    outline_circle(cr, x, y, radius * inner_edge, radius * 0.016);

    // The spokes: dark edge, then gold shaded across, within the ring's inner edge.
    cairo_save(cr);
    // The clip reaches just past the inner edge so the butt-ended spokes run under the ring; the
    // outline is drawn again at the end to cover their ends.
    cairo_arc(cr, x, y, radius * (inner_edge + 0.005), 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    spokes(cr, x, y, radius * inner_edge);
    set_colour(cr, NIGHT_DEEP, 0.9);
    // Three strokes of one path narrow in turn: 0.15r dark, 0.12r gold leaving a 0.015r dark edge
    // on each side, then a 0.025r cream highlight down the middle.
    cairo_set_line_width(cr, radius * 0.15);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold =
        cairo_pattern_create_linear(x - radius * 0.5, y - radius, x + radius * 0.5, y + radius);
    add_stop(gold, 0.0, PALE_GOLD);
    add_stop(gold, 0.5, GOLD);
    add_stop(gold, 1.0, Colour{0.780, 0.500, 0.060});
    cairo_set_source(cr, gold);
    cairo_set_line_width(cr, radius * 0.12);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(gold);
    set_colour(cr, CREAM, 0.35);
    cairo_set_line_width(cr, radius * 0.025);
    cairo_stroke(cr);
    cairo_restore(cr);
    outline_circle(cr, x, y, radius * inner_edge, radius * 0.016);
}

// Tricolour rules fading out to both sides, under the emblem.
void rules(cairo_t* cr, double x, double y, double half_width, double unit) {
    const Colour stripes[] = {EMBER, GOLD, LEAF_GREEN};
    for (int i = 0; i < 3; ++i) {
        // The fade is horizontal, clear at both ends and strongest at the centre.
        cairo_pattern_t* fade = cairo_pattern_create_linear(x - half_width, 0, x + half_width, 0);
        add_stop(fade, 0.0, stripes[i], 0.0);
        add_stop(fade, 0.5, stripes[i], 0.85);
        add_stop(fade, 1.0, stripes[i], 0.0);
        cairo_set_source(cr, fade);
        // Stripes are 5 units high with 7 between their tops; at 1080 high they lie at 1010, 1017
        // and 1024 and end at 1029.
        cairo_rectangle(cr, x - half_width, y + i * 7 * unit, 2 * half_width, 5 * unit);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    }
}

}  // namespace

void draw_peace(cairo_t* cr, int width, int height) {
    // At 1920x1080 the unit is 1, so the emblem sits at (960, 470) with radius 360 and the glow is
    // centred on it.
    const double unit = height / 1080.0;
    const double x = width / 2.0, y = 470 * unit;
    draw_night_backdrop(cr, width, height, x, y);
    emblem(cr, x, y, 360 * unit);
    rules(cr, x, 1010 * unit, 700 * unit, unit);  // below the greetings, which stand low on the left
}

}  // namespace pictures
