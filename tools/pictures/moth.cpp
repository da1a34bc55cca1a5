#include "moth.h"

#include <cmath>
#include <initializer_list>

#include "closed_path.h"
#include "gradient.h"
#include "palette.h"
#include "shading.h"

namespace pictures {
namespace {

// The moth is drawn in its own units: the right wing tip reaches x = 400, the body runs along x = 0
// with the head towards negative y.
constexpr double HALF_SPAN = 400.0;

void forewing_path(cairo_t* cr) {
    closed_path(cr, 8, -34,
                {{70, -130, 230, -215, 370, -196},
                 {398, -192, 405, -166, 388, -146},
                 {332, -70, 256, 8, 150, 30},
                 {92, 42, 34, 22, 8, 4}});
}

void hindwing_path(cairo_t* cr) {
    closed_path(cr, 8, -4,
                {{96, -6, 236, 18, 276, 92},
                 {306, 150, 258, 246, 176, 264},
                 {112, 278, 52, 226, 22, 146},
                 {10, 104, 4, 50, 8, -4}});
}

void eyespot(cairo_t* cr, double x, double y, double radius) {
    set_radial_gradient(cr, {x - radius * 0.15, y - radius * 0.15, 0}, {x, y, radius},
                        {{0.00, PALE_GOLD},
                         {0.10, NIGHT_DEEP},
                         {0.38, NIGHT_DEEP},
                         {0.44, LEAF_GREEN},
                         {0.62, LEAF_GREEN},
                         {0.68, GOLD},
                         {0.86, GOLD},
                         {0.92, DEEP_RED},
                         {1.00, DEEP_RED, 0.0}});
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Veins fan out from the wing root; drawn faint so they shape the wing without cluttering it.
void veins(cairo_t* cr, double root_x, double root_y, const double (*ends)[2], int count) {
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, DEEP_RED, 0.45);
    for (int i = 0; i < count; ++i) {
        const double ex = ends[i][0];
        const double ey = ends[i][1];
        cairo_move_to(cr, root_x, root_y);
        cairo_curve_to(cr, root_x + (ex - root_x) * 0.4, root_y + (ey - root_y) * 0.2,
                       root_x + (ex - root_x) * 0.7, root_y + (ey - root_y) * 0.65, ex, ey);
        cairo_stroke(cr);
    }
}

// One wing: its path with a soft luminous rim under the fill, as if its edges caught the lamp
// light, a radial gradient fill from circle `from` to `to`, markings clipped to the wing, and a
// dark outline.
void wing(cairo_t* cr, void (*path)(cairo_t*), const Circle& from, const Circle& to,
          std::initializer_list<Stop> stops, void (*markings)(cairo_t*)) {
    path(cr);
    lamp_rim(cr, {26, 16, 8}, 0.06);
    set_radial_gradient(cr, from, to, stops);
    cairo_fill_preserve(cr);
    clipped(cr, [&] { markings(cr); });
    path(cr);
    outline(cr, 4, 0.85);
}

void forewing_markings(cairo_t* cr) {
    static const double ends[][2] = {{360, -190}, {375, -158}, {330, -95}, {270, -30}, {190, 18}};
    veins(cr, 14, -14, ends, 5);
    // A green band just inside the outer margin, echoing the hindwing's eyespot ring.
    cairo_move_to(cr, 330, -205);
    cairo_curve_to(cr, 360, -150, 290, -60, 150, 6);
    stroke(cr, 14, LEAF_GREEN, 0.55);
    // A pale crescent near the tip.
    cairo_arc(cr, 258, -128, 22, 0, 2 * M_PI);
    fill(cr, PALE_GOLD, 0.75);
    cairo_arc(cr, 264, -122, 17, 0, 2 * M_PI);
    fill(cr, DEEP_RED, 0.9);
}

void hindwing_markings(cairo_t* cr) {
    static const double ends[][2] = {{270, 80}, {260, 190}, {170, 262}, {70, 230}};
    veins(cr, 14, 10, ends, 4);
    eyespot(cr, 168, 140, 58);
}

void forewing(cairo_t* cr) {
    wing(cr, forewing_path, {40, -40, 10}, {60, -40, 380},
         {{0.00, PALE_GOLD}, {0.28, GOLD}, {0.62, EMBER}, {1.00, DEEP_RED}}, forewing_markings);
}

void hindwing(cairo_t* cr) {
    wing(cr, hindwing_path, {30, 40, 10}, {40, 60, 280},
         {{0.00, GOLD}, {0.40, EMBER}, {0.80, DEEP_RED}, {1.00, DARK_GREEN}}, hindwing_markings);
}

// A feathered antenna: a curved shaft with barbs that shorten towards the tip.
void antenna(cairo_t* cr) {
    const double p[4][2] = {{6, -78}, {24, -140}, {66, -200}, {128, -236}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, p[0][0], p[0][1]);
    cairo_curve_to(cr, p[1][0], p[1][1], p[2][0], p[2][1], p[3][0], p[3][1]);
    stroke(cr, 4, BODY_BROWN);

    const int barbs = 22;
    for (int i = 2; i <= barbs; ++i) {
        const double t = static_cast<double>(i) / barbs;
        const double u = 1 - t;
        const double x =
            u * u * u * p[0][0] + 3 * u * u * t * p[1][0] + 3 * u * t * t * p[2][0] + t * t * t * p[3][0];
        const double y =
            u * u * u * p[0][1] + 3 * u * u * t * p[1][1] + 3 * u * t * t * p[2][1] + t * t * t * p[3][1];
        const double dx = 3 * u * u * (p[1][0] - p[0][0]) + 6 * u * t * (p[2][0] - p[1][0]) +
                          3 * t * t * (p[3][0] - p[2][0]);
        const double dy = 3 * u * u * (p[1][1] - p[0][1]) + 6 * u * t * (p[2][1] - p[1][1]) +
                          3 * t * t * (p[3][1] - p[2][1]);
        const double norm = std::hypot(dx, dy);
        const double length = 16 * std::sin(M_PI * (0.15 + 0.85 * t)) + 3;
        // Barbs sweep forward along the shaft, one on each side.
        for (double side : {-1.0, 1.0}) {
            const double nx = -dy / norm * side;
            const double ny = dx / norm * side;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + (nx + dx / norm * 0.6) * length, y + (ny + dy / norm * 0.6) * length);
        }
    }
    stroke(cr, 1.6, GOLD, 0.7);
}

void body(cairo_t* cr) {
    // Abdomen: a long tapered ellipse with faint segment rings.
    ellipse(cr, 0, 78, 21, 90);
    set_linear_gradient(cr, -21, 0, 21, 0, {{0.0, NIGHT_DEEP}, {0.45, GOLD}, {1.0, NIGHT_DEEP}});
    cairo_fill_preserve(cr);
    clipped(cr, [cr] {
        for (int i = 0; i < 7; ++i) {
            const double y = 22 + i * 19;
            cairo_move_to(cr, -20, y);
            cairo_curve_to(cr, -8, y + 6, 8, y + 6, 20, y);
        }
        stroke(cr, 3, DEEP_RED, 0.6);
    });

    // Thorax and head, furry and lit from the front.
    struct Blob {
        double y, rx, ry;
    };
    for (const Blob b : {Blob{-28, 30, 46}, Blob{-78, 18, 17}}) {
        ellipse(cr, 0, b.y, b.rx, b.ry);
        set_radial_gradient(cr, {-b.rx * 0.2, b.y - b.ry * 0.4, 1}, {0, b.y, b.ry * 1.1},
                            {{0.0, PALE_GOLD}, {0.45, EMBER}, {1.0, BODY_BROWN}});
        cairo_fill(cr);
    }

    // Eyes.
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, side * 11, -82, 5.5, 0, 2 * M_PI);
        fill(cr, NIGHT_DEEP);
    }
}

template <typename Draw>
void both_sides(cairo_t* cr, Draw draw) {
    for (double side : {1.0, -1.0}) {
        cairo_save(cr);
        cairo_scale(cr, side, 1);
        draw(cr);
        cairo_restore(cr);
    }
}

}  // namespace

void draw_moth(cairo_t* cr, double x, double y, double wingspan) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    const double scale = wingspan / (2 * HALF_SPAN);
    cairo_scale(cr, scale, scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    both_sides(cr, antenna);
    both_sides(cr, hindwing);
    both_sides(cr, forewing);
    body(cr);
    cairo_restore(cr);
}

}  // namespace pictures
