#include <cmath>
#include <initializer_list>

#include "closed_path.h"
#include "field_sprites.h"
#include "gradient.h"
#include "palette.h"
#include "shading.h"

namespace pictures {
namespace {

constexpr double FRAME = 512.0;

constexpr Colour CLAY_LIGHT{0.900, 0.520, 0.300};
constexpr Colour CLAY{0.720, 0.330, 0.170};
constexpr Colour CLAY_DARK{0.400, 0.160, 0.080};
constexpr Colour SOIL{0.180, 0.110, 0.060};
constexpr Colour LEAF_LIGHT{0.480, 0.800, 0.300};

// A pointed blade from (0, 0) up to (0, -length), its widest a third of the way up.
void leaf_path(cairo_t* cr, double length) {
    const double w = length * 0.3;
    closed_path(cr, 0, 0,
                {{w, -length * 0.25, w * 0.9, -length * 0.7, 0, -length},
                 {-w * 0.9, -length * 0.7, -w, -length * 0.25, 0, 0}});
}

// One leaf: a pointed blade from its stalk's end at (x, y), `length` long, turned `angle`
// radians from straight up, with a lit half, a midrib and side veins; `shadow` darkens it.
void leaf(cairo_t* cr, double x, double y, double length, double angle, double shadow) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double w = length * 0.3;
    const auto path = [length](cairo_t* c) { leaf_path(c, length); };
    path(cr);
    shade(cr, -w, 0, w, 0, LEAF_LIGHT, LEAF_GREEN, DARK_GREEN);
    with_details(cr, path, 3, [&] {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 2, -length * 0.4, 1, -length * 0.7, 0, -length);
        for (int i = 1; i <= 5; ++i) {
            const double v = -length * i / 6.5;
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, v);
                cairo_line_to(cr, side * w * 0.8, v - length * 0.12);
            }
        }
        stroke(cr, 2.5, DARK_GREEN, 0.55);
        set_colour(cr, NIGHT_DEEP, shadow);
        cairo_paint(cr);
    });
    cairo_restore(cr);
}

// The plant: leaves fanning out of the soil, the back ones first and in the front ones' shade.
void plant(cairo_t* cr) {
    struct Leaf {
        double x, length, angle;
    };
    const Leaf back[] = {{230, 190, -0.95}, {282, 190, 0.95}, {246, 220, -0.45}, {268, 220, 0.45}};
    const Leaf front[] = {
        {256, 236, 0.0}, {236, 160, -1.3}, {276, 160, 1.3}, {250, 180, -0.2}, {262, 176, 0.25}};
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Leaf& l : back) leaf(cr, l.x, 250, l.length, l.angle, 0.3);
    for (const Leaf& l : front) leaf(cr, l.x, 250, l.length, l.angle, 0.0);
}

void pot_body_path(cairo_t* cr) {
    closed_path(cr, 150, 290,
                {{362, 290},
                 {352, 370, 342, 440, 330, 480},
                 {300, 496, 212, 496, 182, 480},
                 {170, 440, 160, 370, 150, 290}});
}

void pot(cairo_t* cr) {
    pot_body_path(cr);
    shade(cr, 150, 0, 362, 0, CLAY_LIGHT, CLAY, CLAY_DARK);
    with_details(cr, pot_body_path, 5, [cr] {
        // A painted band of red, gold and green round the belly.
        const Colour band[] = {EMBER, GOLD, LEAF_GREEN};
        for (int i = 0; i < 3; ++i) {
            cairo_rectangle(cr, 140, 360 + i * 16, 240, 16);
            fill(cr, band[i], 0.9);
        }
        // The band follows the pot's roundness: shaded towards both sides.
        set_linear_gradient(cr, 150, 0, 362, 0,
                            {{0.0, NIGHT_DEEP, 0.25},
                             {0.3, NIGHT_DEEP, 0.0},
                             {0.7, NIGHT_DEEP, 0.0},
                             {1.0, NIGHT_DEEP, 0.5}});
        cairo_paint(cr);
    });

    // The rim: a thick lip over the body, with the soil inside it.
    cairo_rectangle(cr, 134, 254, 244, 44);
    shade(cr, 134, 0, 378, 0, CLAY_LIGHT, CLAY, CLAY_DARK);
    cairo_new_path(cr);
    cairo_rectangle(cr, 140, 258, 232, 8);
    fill(cr, CREAM, 0.25);
    cairo_rectangle(cr, 134, 254, 244, 44);
    rim_and_outline(cr, 5);
}

void soil(cairo_t* cr) {
    ellipse(cr, 256, 254, 118, 14);
    fill(cr, SOIL);
}

}  // namespace

void draw_pot(cairo_t* cr, int width, int /*height*/) {
    cairo_save(cr);
    cairo_scale(cr, width / FRAME, width / FRAME);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    soil(cr);
    plant(cr);
    pot(cr);
    cairo_restore(cr);
}

}  // namespace pictures
