/*
 * Paints a seated, crowned spaniel from fixed coordinates in a 500 by 1000 frame, scaled to the
 * picture's width and centred vertically. Each part builds its outline with closed_path, shades it
 * and finishes it with rim_and_outline. Body, ear and head pass through with_details, so their
 * outlines live in separate *_path functions that are drawn twice. draw_spaniel paints the parts
 * back to front, so each later part covers earlier ones where they meet.
 */
#include "spaniel.h"

#include <cmath>
#include <initializer_list>

#include "closed_path.h"
#include "gradient.h"
#include "palette.h"
#include "shading.h"

namespace pictures {
namespace {

// The dog is drawn in a 500 x 1000 frame, scaled to the picture.
constexpr double FRAME_WIDTH = 500.0;

constexpr Colour COAT_LIGHT{0.800, 0.500, 0.230};
constexpr Colour COAT{0.560, 0.310, 0.140};
constexpr Colour COAT_DARK{0.270, 0.140, 0.070};
constexpr Colour WOOD{0.420, 0.250, 0.110};

// Short curved strokes of fur inside the current clip.
void fur(cairo_t* cr, double x0, double y0, double x1, double y1, double step, const Colour& colour,
         double alpha) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    int row = 0;
    // Odd rows start half a step further right, which lays the strokes out like bricks. Each
    // stroke curls 7 units left while dropping 0.7 of a step.
    for (double y = y0; y < y1; y += step, ++row) {
        for (double x = x0 + (row % 2) * step / 2; x < x1; x += step) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x - 4, y + step * 0.3, x - 2, y + step * 0.55, x - 7, y + step * 0.7);
        }
    }
    // All the strokes go into one path and one stroke call, and the caller's clip keeps them
    // inside the shape.
    stroke(cr, 2.2, colour, alpha);
}

void tail(cairo_t* cr) {
    closed_path(cr, 120, 830,
                {{70, 820, 30, 770, 28, 700},
                 {40, 720, 48, 700, 58, 720},
                 {62, 700, 72, 705, 80, 725},
                 {90, 760, 110, 780, 140, 790}});
    shade(cr, 30, 700, 140, 830, COAT_LIGHT, COAT, COAT_DARK);
    rim_and_outline(cr, 4);
}

void body_path(cairo_t* cr) {
    // The outline has a function of its own because with_details clears the path for the details
    // and must draw the outline again for the rim.
    closed_path(cr, 230, 330,
                {{160, 420, 105, 560, 108, 700},
                 {110, 830, 150, 915, 240, 935},
                 {330, 935},
                 {350, 820, 372, 640, 372, 520},
                 {372, 450, 350, 395, 310, 360}});
}

void body(cairo_t* cr) {
    body_path(cr);
    // The gradient runs from the upper right down to the lower left, so the upper right of the
    // body stays lightest.
    shade(cr, 360, 380, 110, 800, COAT_LIGHT, COAT, COAT_DARK);
    with_details(cr, body_path, 5, [cr] {
        fur(cr, 110, 400, 370, 930, 26, COAT_DARK, 0.35);
        // The pale chest of the breed, soft at its edge.
        set_radial_gradient(cr, {372, 470, 10}, {372, 480, 80},
                            {{0.0, CREAM, 0.95}, {0.6, PALE_GOLD, 0.6}, {1.0, PALE_GOLD, 0.0}});
        // The paint covers the whole clip, but the gradient's alpha falls to 0 at radius 80 around
        // (372, 480), so only the chest takes it.
        cairo_paint(cr);
    });

    // The folded hind leg: a round haunch and the foot in front of it.
    closed_path(
        cr, 112, 760,
        {{130, 690, 215, 670, 250, 740}, {280, 800, 270, 900, 210, 922}, {160, 930, 118, 880, 112, 760}});
    shade(cr, 250, 700, 120, 920, COAT_LIGHT, COAT, COAT_DARK);
    // An outline alone, 3 wide at alpha 0.55, keeps the haunch's edge softer than the parts that
    // also get a rim.
    outline(cr, 3, 0.55);
    ellipse(cr, 250, 930, 62, 19);
    shade(cr, 200, 912, 300, 950, COAT_LIGHT, COAT, COAT_DARK);
    rim_and_outline(cr, 4);
}

// The far front leg, straight down to the ground.
void standing_leg(cairo_t* cr) {
    closed_path(cr, 300, 600,
                {{298, 720, 300, 850, 302, 925},
                 {320, 950, 372, 952, 380, 935},
                 {372, 920, 350, 915, 345, 905},
                 {344, 820, 350, 700, 352, 600}});
    shade(cr, 352, 600, 300, 940, CREAM, COAT_LIGHT, COAT);
    rim_and_outline(cr, 4);
}

// The near front leg, raised to grip the staff.
void holding_leg(cairo_t* cr) {
    // The leg is drawn after the staff so the paw lies over it, and the toe curves at y 583 and
    // 597 cross the staff.
    closed_path(cr, 318, 500,
                {{300, 560, 330, 625, 405, 620},
                 {440, 614, 448, 580, 430, 568},
                 {400, 572, 378, 572, 366, 556},
                 {358, 540, 356, 515, 352, 492},
                 {340, 480, 325, 485, 318, 500}});
    shade(cr, 440, 560, 310, 600, CREAM, COAT_LIGHT, COAT);
    rim_and_outline(cr, 4);
    // Toes curled round the staff.
    for (double y : {583.0, 597.0}) {
        cairo_move_to(cr, 412, y);
        cairo_curve_to(cr, 420, y - 2, 428, y + 2, 432, y + 6);
    }
    outline(cr, 3, 0.8);
}

void staff(cairo_t* cr) {
    const double x = 426;
    // The pennant, red over gold over green, flying right from the top of the staff.
    const Colour stripes[] = {EMBER, GOLD, LEAF_GREEN};
    for (int i = 0; i < 3; ++i) {
        // Stripe tops are 22 apart, at 150, 172 and 194. Each stripe's edge along the staff ends
        // 22 below its top, which is where the next stripe starts.
        const double top = 150 + i * 22;
        closed_path(cr, x, top,
                    {{x + 25, top - 8, x + 45, top + 8, x + 68, top + 2 + i * 4},
                     {x + 66 - i * 3, top + 24 + i * 2},
                     {x + 45, top + 30, x + 25, top + 14, x, top + 22}});
        set_colour(cr, stripes[i]);
        cairo_fill_preserve(cr);
        outline(cr, 2.5, 0.8);
    }

    cairo_rectangle(cr, x - 8, 110, 16, 845);
    // Both y values are 0, so the gradient is horizontal and shades the staff across its width
    // along its whole length.
    shade(cr, x - 8, 0, x + 8, 0, Colour{0.700, 0.480, 0.250}, WOOD, COAT_DARK);
    rim_and_outline(cr, 3);
    // Gold bands along the staff.
    for (double y : {230.0, 470.0, 700.0, 930.0}) {
        cairo_rectangle(cr, x - 11, y, 22, 12);
        shade(cr, x - 11, 0, x + 11, 0, PALE_GOLD, GOLD, EMBER);
        outline(cr, 2, 0.8);
    }
    // The orb on top, with a small point.
    closed_path(cr, x, 52, {{x + 7, 78}, {x - 7, 78}});
    shade(cr, x - 7, 52, x + 7, 78, PALE_GOLD, GOLD, EMBER);
    rim_and_outline(cr, 2.5);
    cairo_arc(cr, x, 98, 24, 0, 2 * M_PI);
    set_radial_gradient(cr, {x - 8, 88, 2}, {x, 98, 24}, {{0.0, CREAM}, {0.4, GOLD}, {1.0, EMBER}});
    cairo_fill_preserve(cr);
    rim_and_outline(cr, 3);
}

void ear_path(cairo_t* cr) {
    closed_path(cr, 262, 232,
                {{212, 245, 188, 320, 192, 410},
                 {200, 445, 218, 425, 226, 448},
                 {238, 430, 250, 455, 262, 438},
                 {276, 445, 284, 420, 282, 400},
                 {292, 330, 292, 270, 262, 232}});
}

void ear(cairo_t* cr) {
    ear_path(cr);
    shade(cr, 280, 240, 200, 440, COAT, COAT_DARK, Colour{0.160, 0.080, 0.040});
    with_details(cr, ear_path, 4, [cr] {
        // Long waves of feathering down the ear.
        for (int i = 0; i < 6; ++i) {
            // Six strokes, 13 apart, each running from y 250 down to the ear's tip at 440.
            const double x = 205 + i * 13;
            cairo_move_to(cr, x + 20, 250);
            cairo_curve_to(cr, x - 10, 300, x + 15, 360, x, 440);
        }
        stroke(cr, 3, COAT_LIGHT, 0.45);
    });
}

// Skull and muzzle as one outline.
void head_path(cairo_t* cr) {
    closed_path(cr, 222, 300,
                {{210, 230, 255, 195, 300, 200},
                 {335, 204, 350, 225, 360, 240},
                 {385, 245, 410, 255, 418, 275},
                 {422, 300, 410, 320, 385, 330},
                 {360, 345, 330, 350, 305, 360},
                 {270, 370, 232, 345, 222, 300}});
}

void head(cairo_t* cr) {
    head_path(cr);
    shade(cr, 330, 215, 250, 360, COAT_LIGHT, COAT, COAT_DARK);
    with_details(cr, head_path, 5, [cr] {
        // A cream glow around (380, 300) fades out by radius 55, lighting the muzzle inside the
        // head's clip.
        set_radial_gradient(cr, {385, 300, 5}, {380, 300, 55}, {{0.0, CREAM, 0.9}, {1.0, CREAM, 0.0}});
        cairo_paint(cr);
    });

    // Nose, mouth, eye and brow.
    ellipse(cr, 414, 270, 13, 10);
    // The nose sits at the muzzle's tip, where the head path reaches x 418.
    fill(cr, NIGHT_DEEP);
    ellipse(cr, 410, 266, 4, 2.5);
    fill(cr, CREAM, 0.7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 408, 302);
    cairo_curve_to(cr, 390, 318, 365, 320, 348, 314);
    stroke(cr, 3.5, NIGHT_DEEP, 0.85);
    ellipse(cr, 333, 246, 11, 9);
    fill(cr, NIGHT_DEEP);
    cairo_arc(cr, 336, 243, 3, 0, 2 * M_PI);
    fill(cr, PALE_GOLD, 0.9);
    cairo_move_to(cr, 318, 232);
    cairo_curve_to(cr, 328, 224, 342, 224, 350, 232);
    stroke(cr, 4, COAT_DARK, 0.9);
}

void crown(cairo_t* cr) {
    cairo_save(cr);
    // The crown is drawn around (285, 200) and tipped by 0.12 radians, clockwise on screen since y
    // grows downward. The restore at the end undoes both.
    cairo_translate(cr, 285, 200);
    cairo_rotate(cr, 0.12);
    // Five points rising from a band.
    closed_path(cr, -58, 0,
                {{-62, -62}, {-36, -30}, {-20, -78}, {0, -36}, {20, -78}, {36, -30}, {62, -62}, {58, 0}});
    shade(cr, -40, -80, 40, 0, PALE_GOLD, GOLD, EMBER);
    rim_and_outline(cr, 4);
    for (double x : {-62.0, -20.0, 20.0, 62.0}) {
        // Each ball sits 4 units above its tip: the outer tips at x ±62 are at -62, and the inner
        // ones are at -78.
        cairo_arc(cr, x, x == -62.0 || x == 62.0 ? -66 : -82, 7, 0, 2 * M_PI);
        shade(cr, x - 7, -90, x + 7, -60, CREAM, GOLD, EMBER);
        outline(cr, 2.5, 0.9);
    }
    cairo_rectangle(cr, -62, -8, 124, 22);
    shade(cr, 0, -8, 0, 14, PALE_GOLD, GOLD, EMBER);
    rim_and_outline(cr, 4);
    // Jewels on the band: red, green, red.
    const Colour jewels[] = {EMBER, LEAF_GREEN, EMBER};
    for (int i = 0; i < 3; ++i) {
        const double x = -36 + i * 36;
        ellipse(cr, x, 3, 9, 7);
        set_radial_gradient(cr, {x - 3, 0, 1}, {x, 3, 9},
                            {{0.0, CREAM}, {0.35, jewels[i]}, {1.0, NIGHT_DEEP}});
        cairo_fill_preserve(cr);
        outline(cr, 2, 0.9);
    }
    cairo_restore(cr);
}

}  // namespace

void draw_spaniel(cairo_t* cr, int width, int height) {
    cairo_save(cr);
    // The scale comes from the width alone and the scaled frame height is centred. For example, a
    // 250 by 600 picture scales by 0.5 and shifts down 50.
    const double scale = width / FRAME_WIDTH;
    cairo_translate(cr, 0, (height - 1000 * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ground_shadow(cr, 250, 960, 230, 30);
    tail(cr);
    standing_leg(cr);
    body(cr);
    staff(cr);
    holding_leg(cr);
    head(cr);
    ear(cr);
    crown(cr);
    cairo_restore(cr);
}

}  // namespace pictures
