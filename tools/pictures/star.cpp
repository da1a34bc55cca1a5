#include <cmath>
#include <initializer_list>

#include "field_sprites.h"
#include "gradient.h"
#include "palette.h"
#include "shading.h"

namespace pictures {
namespace {

constexpr double FRAME = 512.0;
constexpr double CENTRE_X = 256, CENTRE_Y = 268;
constexpr double OUTER = 236, INNER = 96;
constexpr int POINTS = 5;

constexpr Colour GOLD_SHADE{0.780, 0.420, 0.060};
constexpr Colour GOLD_DEEP{0.500, 0.200, 0.030};

// The corners of the star: even ones at the point tips, odd ones at the notches between them,
// starting with the tip straight up.
void corner(int n, double radius_scale, double& x, double& y) {
    const double angle = -M_PI / 2 + n * M_PI / POINTS;
    const double radius = (n % 2 == 0 ? OUTER : INNER) * radius_scale;
    x = CENTRE_X + std::cos(angle) * radius;
    y = CENTRE_Y + std::sin(angle) * radius;
}

void star_path(cairo_t* cr, double radius_scale) {
    double x, y;
    for (int n = 0; n < 2 * POINTS; ++n) {
        corner(n, radius_scale, x, y);
        if (n == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A warm halo behind the star.
void halo(cairo_t* cr) {
    set_radial_gradient(cr, {CENTRE_X, CENTRE_Y, 20}, {CENTRE_X, CENTRE_Y, 250},
                        {{0.0, LAMP_AMBER, 0.45}, {0.5, EMBER, 0.12}, {1.0, EMBER, 0.0}});
    cairo_arc(cr, CENTRE_X, CENTRE_Y, 250, 0, 2 * M_PI);
    cairo_fill(cr);
}

// How much the facet from the centre to corners a and b faces the light at the upper left.
double facing_light(double ax, double ay, double bx, double by) {
    const double fx = (ax + bx) / 2 - CENTRE_X, fy = (ay + by) / 2 - CENTRE_Y;
    return (-fx * 0.6 - fy * 0.8) / std::hypot(fx, fy);
}

// Each point is two facets from the centre, split along its ridge: the one of the pair that
// faces the light more is bright, the other in shade.
void facets(cairo_t* cr) {
    for (int tip = 0; tip < 2 * POINTS; tip += 2) {
        double tx, ty, left_x, left_y, right_x, right_y;
        corner(tip, 1.0, tx, ty);
        corner((tip + 2 * POINTS - 1) % (2 * POINTS), 1.0, left_x, left_y);
        corner(tip + 1, 1.0, right_x, right_y);
        const bool left_bright =
            facing_light(tx, ty, left_x, left_y) >= facing_light(tx, ty, right_x, right_y);
        for (const bool left : {true, false}) {
            const bool bright = left == left_bright;
            cairo_move_to(cr, CENTRE_X, CENTRE_Y);
            cairo_line_to(cr, tx, ty);
            cairo_line_to(cr, left ? left_x : right_x, left ? left_y : right_y);
            cairo_close_path(cr);
            set_linear_gradient(cr, CENTRE_X, CENTRE_Y, tx, ty,
                                {{0.0, bright ? CREAM : GOLD},
                                 {0.45, bright ? GOLD : GOLD_SHADE},
                                 {1.0, bright ? GOLD : GOLD_DEEP}});
            cairo_fill(cr);
        }
    }
    // The ridges, catching a thin line of light.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int tip = 0; tip < 2 * POINTS; tip += 2) {
        double tx, ty;
        corner(tip, 0.97, tx, ty);
        cairo_move_to(cr, CENTRE_X, CENTRE_Y);
        cairo_line_to(cr, tx, ty);
    }
    stroke(cr, 3, PALE_GOLD, 0.8);
}

// A round red, gold and green boss at the heart of the star.
void boss(cairo_t* cr) {
    const Colour rings[] = {EMBER, GOLD, LEAF_GREEN};
    const double radii[] = {44, 32, 20};
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, CENTRE_X, CENTRE_Y, radii[i], 0, 2 * M_PI);
        fill(cr, rings[i]);
    }
    set_radial_gradient(cr, {CENTRE_X - 14, CENTRE_Y - 16, 1}, {CENTRE_X, CENTRE_Y, 44},
                        {{0.0, CREAM, 0.85}, {0.5, CREAM, 0.1}, {1.0, NIGHT_DEEP, 0.3}});
    cairo_arc(cr, CENTRE_X, CENTRE_Y, 44, 0, 2 * M_PI);
    cairo_fill_preserve(cr);
    outline(cr, 3, 0.85);
}

}  // namespace

void draw_star(cairo_t* cr, int width, int /*height*/) {
    cairo_save(cr);
    cairo_scale(cr, width / FRAME, width / FRAME);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    halo(cr);
    facets(cr);
    star_path(cr, 1.0);
    rim_and_outline(cr, 5);
    boss(cr);
    cairo_restore(cr);
}

}  // namespace pictures
