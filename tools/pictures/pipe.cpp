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

constexpr Colour WOOD_LIGHT{0.820, 0.540, 0.280};
constexpr Colour WOOD{0.560, 0.320, 0.140};
constexpr Colour WOOD_DARK{0.260, 0.130, 0.060};
constexpr Colour TIP_LIGHT{0.420, 0.300, 0.200};
constexpr Colour TIP_DARK{0.080, 0.050, 0.040};

// The stem runs along y = 0 from the mouthpiece at x = -230 to the bowl at x = 110, a little
// thicker towards the bowl; the drawing is turned so that it lies corner to corner.
void stem_path(cairo_t* cr) {
    closed_path(cr, -200, -9, {{-80, -12, 40, -16, 112, -20}, {112, 20}, {40, 17, -80, 11, -200, 9}});
}

void stem(cairo_t* cr) {
    stem_path(cr);
    shade(cr, 0, -18, 0, 18, WOOD_LIGHT, WOOD, WOOD_DARK);
    with_details(cr, stem_path, 3.5, [cr] {
        // Grain: long thin streaks along the stem.
        for (double y : {-11.0, -5.0, 2.0, 8.0, 13.0}) {
            cairo_move_to(cr, -200, y * 0.6);
            cairo_curve_to(cr, -90, y * 0.7 + 2, 20, y * 0.9 - 2, 112, y);
        }
        stroke(cr, 1.6, WOOD_DARK, 0.35);
        // A gloss along the top of the stem.
        cairo_move_to(cr, -190, -5);
        cairo_curve_to(cr, -80, -8, 40, -11, 108, -13);
        stroke(cr, 3, CREAM, 0.35);
    });
}

// The mouthpiece: dark and glossy, flattened to a lip.
void mouthpiece(cairo_t* cr) {
    closed_path(cr, -246, -6,
                {{-236, -10, -218, -10, -198, -10},
                 {-198, 10},
                 {-218, 10, -236, 10, -246, 6},
                 {-250, 3, -250, -3, -246, -6}});
    shade(cr, 0, -10, 0, 10, TIP_LIGHT, TIP_DARK, TIP_DARK);
    rim_and_outline(cr, 3);
}

// Metal bands: a gold ferrule at the shank and a red, gold and green inlay along the stem.
void bands(cairo_t* cr) {
    cairo_rectangle(cr, 96, -23, 18, 46);
    shade(cr, 0, -23, 0, 23, PALE_GOLD, GOLD, EMBER);
    rim_and_outline(cr, 2.5);
    const Colour inlay[] = {EMBER, GOLD, LEAF_GREEN};
    for (int i = 0; i < 3; ++i) {
        const double x = -150 + i * 9;
        cairo_rectangle(cr, x, -10.5, 7, 21);
        set_colour(cr, inlay[i]);
        cairo_fill_preserve(cr);
        outline(cr, 1.5, 0.7);
    }
}

void bowl_path(cairo_t* cr) {
    closed_path(cr, 110, -104,
                {{214, -104},
                 {216, -40, 214, 10, 190, 34},
                 {168, 54, 130, 52, 112, 22},
                 {104, -10, 106, -60, 110, -104}});
}

void bowl(cairo_t* cr) {
    bowl_path(cr);
    shade(cr, 120, -100, 214, 40, WOOD_LIGHT, WOOD, WOOD_DARK);
    with_details(cr, bowl_path, 4, [cr] {
        // Burl rings round a knot low on the bowl.
        for (double r : {14.0, 28.0, 44.0, 62.0, 82.0}) {
            ellipse(cr, 170, 10, r * 1.2, r * 0.7);
            stroke(cr, 2, WOOD_DARK, 0.3);
        }
        // Light from the upper left.
        set_radial_gradient(cr, {132, -70, 4}, {140, -60, 70}, {{0.0, CREAM, 0.55}, {1.0, CREAM, 0.0}});
        cairo_paint(cr);
    });

    // The opening with its glowing embers.
    ellipse(cr, 162, -104, 52, 13);
    set_radial_gradient(cr, {162, -104, 2}, {162, -104, 52},
                        {{0.0, PALE_GOLD}, {0.35, LAMP_AMBER}, {0.75, EMBER}, {1.0, DEEP_RED}});
    cairo_fill_preserve(cr);
    stroke(cr, 5, WOOD_DARK);
}

// Three soft curls of smoke rising from the bowl, fading as they climb.
void smoke(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        const double x = 150 + i * 12;
        set_linear_gradient(cr, 0, -110, 0, -230, {{0.0, CREAM, 0.55}, {1.0, CREAM, 0.0}});
        cairo_set_line_width(cr, 9 - i * 2);
        cairo_move_to(cr, x, -112);
        cairo_curve_to(cr, x - 30, -140, x + 36, -170, x + 4 - i * 10, -200);
        cairo_curve_to(cr, x - 20, -218, x + 10, -232, x + 20 - i * 6, -240);
        cairo_stroke(cr);
    }
}

}  // namespace

void draw_pipe(cairo_t* cr, int width, int /*height*/) {
    cairo_save(cr);
    cairo_scale(cr, width / FRAME, width / FRAME);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stem rises to the right; the bowl stands almost upright at its end.
    cairo_translate(cr, 262, 330);
    cairo_rotate(cr, -0.55);
    stem(cr);
    mouthpiece(cr);
    bands(cr);
    cairo_translate(cr, 112, 0);
    cairo_rotate(cr, 0.45);
    cairo_translate(cr, -112, 0);
    smoke(cr);
    bowl(cr);
    cairo_restore(cr);
}

}  // namespace pictures
