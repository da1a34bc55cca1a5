/*
 * Draws two moth scenes from shared layers: a radial amber glow, a scatter of seeded dust motes,
 * an optional bulb, and the moth from draw_moth rotated about its centre. Each entry point paints
 * the glow, then the motes, then the bulb, then the moth, so each later layer sits over the
 * earlier ones. Each picture passes its own fixed seed to the motes.
 */
#include "ball_screen_moths.h"

#include <cmath>

#include "moth.h"
#include "palette.h"
#include "seeded_random.h"
#include "shading.h"

namespace pictures {
namespace {

// A round warm glow that fades to nothing at `radius`.
void glow(cairo_t* cr, double x, double y, double radius, double alpha) {
    // The disc fades from amber at full alpha, through ember at 40% of that alpha at 0.4 of the
    // radius, to transparent at the rim, so the glow has no visible edge.
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    add_stop(light, 0.0, LAMP_AMBER, alpha);
    add_stop(light, 0.4, EMBER, alpha * 0.4);
    add_stop(light, 1.0, EMBER, 0.0);
    cairo_set_source(cr, light);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// Specks of dust catching the light round (x, y), brighter nearer the middle.
void motes(cairo_t* cr, std::uint32_t seed, double x, double y, double radius, double size) {
    SeededRandom random(seed);
    // The square root pushes distances outward, which thins the specks near the middle. Their
    // alpha falls from 0.85 at the centre toward 0 as d nears the radius.
    for (int i = 0; i < 90; ++i) {
        const double a = random.next() * 2 * M_PI;
        const double d = std::sqrt(random.next()) * radius;
        const double r = size * (0.4 + random.next());
        set_colour(cr, PALE_GOLD, 0.85 * (1 - d / radius));
        cairo_arc(cr, x + std::cos(a) * d, y + std::sin(a) * d, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The moth turned by `angle` radians about its centre.
void moth_turned(cairo_t* cr, double x, double y, double wingspan, double angle) {
    cairo_save(cr);
    // Translating before rotating turns the moth about (x, y), because draw_moth is then asked to
    // draw at the origin.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    draw_moth(cr, 0, 0, wingspan);
    cairo_restore(cr);
}

// The brass cap above the glass.
void cap_path(cairo_t* cr, double x, double y, double radius) {
    // The cap is 0.9 radius wide and 0.7 tall, with its top 1.75 radii above the glass centre. Its
    // bottom edge therefore sits at 1.05, where the glass neck begins.
    cairo_rectangle(cr, x - radius * 0.45, y - radius * 1.75, radius * 0.9, radius * 0.7);
}

void bulb(cairo_t* cr, double x, double y, double radius) {
    cap_path(cr, x, y, radius);
    shade(cr, x - radius * 0.45, 0, x + radius * 0.45, 0, PALE_GOLD, GOLD, BODY_BROWN);
    cairo_save(cr);
    // The cap path is kept as the clip and then cleared, so the thread lines below are stroked
    // only inside the cap.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    set_colour(cr, BODY_BROWN, 0.7);
    cairo_set_line_width(cr, radius * 0.06);
    // There are three lines at steps of 0.175 radius below the cap's top, each sloped by 0.05
    // radius like a screw thread.
    for (int i = 1; i < 4; ++i) {
        const double ry = y - radius * 1.75 + i * radius * 0.175;
        cairo_move_to(cr, x - radius * 0.5, ry);
        cairo_line_to(cr, x + radius * 0.5, ry + radius * 0.05);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cap_path(cr, x, y, radius);  // again: the details inside the clip replaced it
    rim_and_outline(cr, radius * 0.04);

    // The glass: a pear, white-hot inside.
    cairo_move_to(cr, x - radius * 0.42, y - radius * 1.05);
    cairo_curve_to(cr, x - radius * 0.45, y - radius * 0.7, x - radius, y - radius * 0.5, x - radius, y);
    // Going from π down to 0 through π/2 traces the lower half of the circle, since y grows
    // downwards. This gives the pear its round bottom.
    cairo_arc_negative(cr, x, y, radius, M_PI, 0);
    cairo_curve_to(cr, x + radius, y - radius * 0.5, x + radius * 0.45, y - radius * 0.7, x + radius * 0.42,
                   y - radius * 1.05);
    cairo_close_path(cr);
    // The hot centre sits 0.1 radius above the circle's centre. Because the gradient reaches 1.1
    // radius, the glass rim falls near stop 0.9, between amber and ember.
    cairo_pattern_t* hot = cairo_pattern_create_radial(x, y - radius * 0.1, 0, x, y, radius * 1.1);
    add_stop(hot, 0.0, CREAM);
    add_stop(hot, 0.35, PALE_GOLD);
    add_stop(hot, 0.8, LAMP_AMBER, 0.9);
    add_stop(hot, 1.0, EMBER, 0.8);
    cairo_set_source(cr, hot);
    // The fill is preserved so that the same pear outline is stroked next.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(hot);
    set_colour(cr, NIGHT_DEEP, 0.6);
    cairo_set_line_width(cr, radius * 0.04);
    cairo_stroke(cr);

    // The filament.
    set_colour(cr, CREAM);
    cairo_set_line_width(cr, radius * 0.05);
    cairo_move_to(cr, x - radius * 0.3, y - radius * 0.1);
    // The filament takes six steps of 0.1 radius: odd steps rise to 0.25 radius above the centre
    // and even steps return to 0.1, ending at x + 0.3 radius.
    for (int i = 1; i <= 6; ++i)
        cairo_line_to(cr, x - radius * 0.3 + i * radius * 0.1, y - radius * (i % 2 == 0 ? 0.1 : 0.25));
    cairo_stroke(cr);
}

}  // namespace

void draw_moth_in_glow(cairo_t* cr, int width, int height) {
    const double x = width * 0.5, y = height * 0.5;
    glow(cr, x, y, height * 0.5, 0.55);
    motes(cr, 0x5e11a7u, x, y, height * 0.47, height * 0.004);
    moth_turned(cr, x, y + height * 0.03, width * 0.62, -0.2);
}

void draw_moth_at_bulb(cairo_t* cr, int width, int height) {
    // The bulb sits low in the picture so that the moth, tilted 0.5 radians at the upper left, has
    // room above it.
    const double bulb_x = width * 0.5, bulb_y = height * 0.7, radius = height * 0.15;
    glow(cr, bulb_x, bulb_y, height * 0.5, 0.6);
    motes(cr, 0x3c70d9u, bulb_x, bulb_y, height * 0.45, height * 0.004);
    bulb(cr, bulb_x, bulb_y, radius);
    moth_turned(cr, width * 0.36, height * 0.28, width * 0.4, 0.5);
}

}  // namespace pictures
