/*
 * Paints the flag in layers, each over the last. First come three vertically shaded bands, then
 * translucent fold light across the whole cloth, then seams, hem, stitching and a pole-side
 * shadow, and finally the centred emblem. The emblem itself stacks a drop shadow, a dark radial
 * ground, clipped rays of lamp light, the moth, and a gold ring between dark outlines. Helpers set
 * their own sources and line widths, so the call order in draw_flag decides what covers what.
 */
#include "flag.h"

#include <cmath>

#include "moth.h"
#include "palette.h"

namespace pictures {
namespace {

constexpr Colour FLAG_RED{0.800, 0.050, 0.060};
constexpr Colour FLAG_GOLD{0.990, 0.700, 0.080};
constexpr Colour FLAG_GREEN{0.090, 0.430, 0.120};

// One band, lit from above: a little brighter at its top edge, darker at its bottom.
void band(cairo_t* cr, double width, double top, double height, const Colour& colour) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, top, 0, top + height);
    // The top stop is the colour raised by 15% plus 0.05 and capped at 1, so gold's red 0.99
    // becomes 1.0 and its blue 0.08 becomes 0.142. The bottom stop is 78% of the colour.
    cairo_pattern_add_color_stop_rgb(shade, 0.0, std::fmin(1.0, colour.r * 1.15 + 0.05),
                                     std::fmin(1.0, colour.g * 1.15 + 0.05),
                                     std::fmin(1.0, colour.b * 1.15 + 0.05));
    add_stop(shade, 0.55, colour);
    cairo_pattern_add_color_stop_rgb(shade, 1.0, colour.r * 0.78, colour.g * 0.78, colour.b * 0.78);
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, 0, top, width, height);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

// Soft vertical folds across the cloth, so the flag reads as fabric even where the wave is flat.
void folds(cairo_t* cr, double width, double height) {
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, width, 0);
    const int folds = 7;
    // The 29 stops, 1/28 apart, sample seven sine periods shifted by 0.6 radians. Crests become
    // pale yellow at up to 10% alpha and troughs near-black at up to 16%, so the shadowed folds
    // read stronger than the lit ones.
    for (int i = 0; i <= folds * 4; ++i) {
        const double t = double(i) / (folds * 4);
        const double wave = std::sin(t * folds * 2 * M_PI + 0.6);
        if (wave > 0)
            cairo_pattern_add_color_stop_rgba(light, t, 1, 1, 0.9, 0.10 * wave);
        else
            cairo_pattern_add_color_stop_rgba(light, t, 0, 0, 0.05, -0.16 * wave);
    }
    cairo_set_source(cr, light);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// Thin gold seams between the bands, and a dark hem with stitches round the edge.
void seams_and_hem(cairo_t* cr, double width, double height) {
    cairo_set_line_width(cr, 5);
    set_colour(cr, PALE_GOLD, 0.55);
    // Lines at one and two thirds of the height fall on the band boundaries that draw_flag lays
    // out.
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, 0, height * i / 3);
        cairo_line_to(cr, width, height * i / 3);
    }
    cairo_stroke(cr);

    const double hem = height * 0.035;
    // The stroke is centred on the picture's edge, so only its inner half, one hem wide, shows.
    cairo_set_line_width(cr, hem * 2);
    set_colour(cr, NIGHT_DEEP, 0.55);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_stroke(cr);

    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2.5);
    set_colour(cr, PALE_GOLD, 0.6);
    // The stitching is inset by 1.6 hem, just inside the visible dark band.
    cairo_rectangle(cr, hem * 1.6, hem * 1.6, width - hem * 3.2, height - hem * 3.2);
    cairo_stroke(cr);
    // Clearing the dash keeps later strokes, including the emblem's rings, solid.
    cairo_set_dash(cr, nullptr, 0, 0);

    // The sleeve along the pole, in shadow.
    cairo_pattern_t* sleeve = cairo_pattern_create_linear(0, 0, width * 0.06, 0);
    add_stop(sleeve, 0.0, NIGHT_DEEP, 0.65);
    add_stop(sleeve, 1.0, NIGHT_DEEP, 0.0);
    cairo_set_source(cr, sleeve);
    cairo_rectangle(cr, 0, 0, width * 0.06, height);
    cairo_fill(cr);
    cairo_pattern_destroy(sleeve);
}

// A dark roundel with a gold ring and rays, the moth spread inside it.
void emblem(cairo_t* cr, double x, double y, double radius) {
    set_colour(cr, NIGHT_DEEP, 0.35);
    // The shadow disc is 4% larger than the roundel and offset down and right, so it shows as a
    // dark rim below it.
    cairo_arc(cr, x + radius * 0.04, y + radius * 0.06, radius * 1.04, 0, 2 * M_PI);
    cairo_fill(cr);

    cairo_pattern_t* ground = cairo_pattern_create_radial(x, y - radius * 0.3, radius * 0.1, x, y, radius);
    add_stop(ground, 0.0, NIGHT_BLUE);
    add_stop(ground, 1.0, NIGHT_DEEP);
    cairo_set_source(cr, ground);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);

    // Rays of lamp light behind the moth.
    cairo_save(cr);
    cairo_arc(cr, x, y, radius * 0.9, 0, 2 * M_PI);
    cairo_clip(cr);
    const int rays = 24;
    // Each ray fills half of its 15-degree slot (π/24 of a 2π/24 step), giving alternating lit and
    // unlit wedges. All wedges are filled at once with the fading glow, clipped to 0.9 radius.
    for (int i = 0; i < rays; ++i) {
        const double a0 = 2 * M_PI * i / rays;
        const double a1 = a0 + M_PI / rays;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a0) * radius, y + std::sin(a0) * radius);
        cairo_line_to(cr, x + std::cos(a1) * radius, y + std::sin(a1) * radius);
        cairo_close_path(cr);
    }
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    add_stop(glow, 0.0, LAMP_AMBER, 0.45);
    add_stop(glow, 1.0, LAMP_AMBER, 0.0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);

    // The moth is drawn after the rays and before the ring, so it covers the rays and the ring
    // lies over it.
    draw_moth(cr, x, y + radius * 0.08, radius * 1.55);

    cairo_pattern_t* ring = cairo_pattern_create_linear(x, y - radius, x, y + radius);
    add_stop(ring, 0.0, PALE_GOLD);
    add_stop(ring, 0.5, GOLD);
    add_stop(ring, 1.0, EMBER);
    cairo_set_source(cr, ring);
    cairo_set_line_width(cr, radius * 0.09);
    // At 0.09 radius wide and centred on 0.955, the ring spans 0.91 to 1.0, which is exactly
    // between the two dark outlines stroked next.
    cairo_arc(cr, x, y, radius * 0.955, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_pattern_destroy(ring);
    set_colour(cr, NIGHT_DEEP, 0.9);
    cairo_set_line_width(cr, radius * 0.02);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, radius * 0.91, 0, 2 * M_PI);
    cairo_stroke(cr);
}

}  // namespace

void draw_flag(cairo_t* cr, int width, int height) {
    // Each band is a third of the height. The emblem's radius of 0.36 height makes the roundel 72%
    // of the flag's height.
    const double band_height = height / 3.0;
    band(cr, width, 0, band_height, FLAG_RED);
    band(cr, width, band_height, band_height, FLAG_GOLD);
    band(cr, width, 2 * band_height, band_height, FLAG_GREEN);
    folds(cr, width, height);
    seams_and_hem(cr, width, height);
    emblem(cr, width / 2.0, height / 2.0, height * 0.36);
}

}  // namespace pictures
