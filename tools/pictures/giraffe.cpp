#include <cmath>
#include <initializer_list>

#include "closed_path.h"
#include "field_sprites.h"
#include "gradient.h"
#include "palette.h"
#include "seeded_random.h"
#include "shading.h"

namespace pictures {
namespace {

constexpr double FRAME = 512.0;

constexpr Colour COAT_NET{0.970, 0.860, 0.620};
constexpr Colour PATCH{0.640, 0.340, 0.120};
constexpr Colour PATCH_DARK{0.420, 0.200, 0.070};
constexpr Colour HOOF{0.160, 0.110, 0.080};

void body_path(cairo_t* cr) {
    closed_path(cr, 122, 266,
                {{200, 246, 262, 228, 318, 230},
                 {352, 246, 356, 312, 332, 344},
                 {282, 362, 172, 362, 136, 342},
                 {102, 322, 100, 280, 122, 266}});
}

void neck_path(cairo_t* cr) {
    closed_path(cr, 292, 246, {{320, 170, 348, 100, 374, 58}, {406, 76}, {390, 150, 372, 240, 352, 304}});
}

void head_path(cairo_t* cr) {
    closed_path(cr, 370, 54,
                {{378, 34, 410, 28, 430, 38},
                 {452, 50, 472, 64, 480, 80},
                 {484, 96, 468, 106, 450, 102},
                 {430, 98, 408, 94, 394, 88},
                 {378, 82, 364, 68, 370, 54}});
}

// A leg from under the body at `x` down to the ground, a little knobbed at the knee.
void leg_path(cairo_t* cr, double x, double top) {
    closed_path(cr, x - 13, top,
                {{x - 10, top + 50, x - 11, 400, x - 9, 412},
                 {x - 8, 430, x - 6, 460, x - 7, 482},
                 {x + 6, 482},
                 {x + 6, 460, x + 7, 430, x + 9, 412},
                 {x + 11, 400, x + 12, top + 50, x + 13, top}});
}

// Brown patches parted by a net of pale coat, scattered over a jittered grid so that no two
// giraffes (and no two rows) look alike; drawn inside the current clip.
void patches(cairo_t* cr, std::uint32_t seed, double x0, double y0, double x1, double y1, double cell) {
    SeededRandom random(seed);
    int row = 0;
    for (double y = y0; y < y1; y += cell * 0.87, ++row) {
        for (double x = x0 + (row % 2) * cell / 2; x < x1; x += cell) {
            const double cx = x + (random.next() - 0.5) * cell * 0.3;
            const double cy = y + (random.next() - 0.5) * cell * 0.3;
            const int corners = 6;
            for (int n = 0; n <= corners; ++n) {
                const double a = n * 2 * M_PI / corners + random.next() * 0.4;
                const double r = cell * (0.36 + random.next() * 0.1);
                if (n == 0)
                    cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
                else
                    cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
            }
            cairo_close_path(cr);
            const bool dark = random.next() < 0.3;
            fill(cr, dark ? PATCH_DARK : PATCH);
        }
    }
}

// A coat part: pale fill, patches, light from above and shade below, then the outline.
void coat(cairo_t* cr, void (*path)(cairo_t*), std::uint32_t seed, double top, double bottom, double cell) {
    path(cr);
    set_colour(cr, COAT_NET);
    cairo_fill_preserve(cr);
    with_details(cr, path, 4, [&] {
        patches(cr, seed, 80, top - cell, 500, bottom + cell, cell);
        set_linear_gradient(cr, 0, top, 0, bottom,
                            {{0.0, CREAM, 0.3}, {0.4, CREAM, 0.0}, {1.0, NIGHT_DEEP, 0.45}});
        cairo_paint(cr);
    });
}

void body(cairo_t* cr) { coat(cr, body_path, 0x61a2f3u, 228, 362, 34); }
void neck(cairo_t* cr) { coat(cr, neck_path, 0x2b9e41u, 60, 300, 24); }

// The legs: the far pair first, in shadow, then the near pair.
void legs(cairo_t* cr, bool near) {
    const double xs[2][2] = {{152, 318}, {178, 296}};
    for (const double x : xs[near ? 1 : 0]) {
        const auto path = [x](cairo_t* c) { leg_path(c, x, 320); };
        path(cr);
        shade(cr, x - 13, 0, x + 13, 0, COAT_NET, Colour{0.880, 0.700, 0.450}, PATCH);
        with_details(cr, path, 3.5, [&] {
            patches(cr, std::uint32_t(x * 977), x - 20, 330, x + 20, 385, 18);
            set_colour(cr, NIGHT_DEEP, near ? 0.0 : 0.3);
            cairo_paint(cr);
        });
        // The hoof.
        closed_path(cr, x - 9, 478, {{x + 8, 478}, {x + 10, 494}, {x - 11, 494}});
        fill(cr, HOOF);
    }
}

void tail(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 116, 276);
    cairo_curve_to(cr, 100, 300, 94, 340, 96, 372);
    stroke(cr, 5, PATCH_DARK);
    // The tuft.
    closed_path(cr, 96, 366, {{84, 384, 86, 404, 94, 414}, {102, 404, 108, 384, 96, 366}});
    fill(cr, NIGHT_DEEP);
}

// The short upright mane along the back of the neck.
void mane(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        const double x = 294 + (374 - 294) * t, y = 244 + (58 - 244) * t;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 12, y - 4);
    }
    stroke(cr, 3, PATCH_DARK);
}

void head(cairo_t* cr) {
    // The ear, laid back.
    closed_path(cr, 380, 48, {{366, 30, 344, 28, 334, 34}, {344, 46, 362, 56, 380, 56}});
    shade(cr, 334, 30, 380, 56, COAT_NET, PATCH, PATCH_DARK);
    rim_and_outline(cr, 3);
    // The two horns, furred stubs with dark knobs.
    for (const double x : {392.0, 408.0}) {
        closed_path(cr, x - 5, 38, {{x - 3, 12}, {x + 4, 12}, {x + 6, 36}});
        shade(cr, x - 5, 0, x + 6, 0, COAT_NET, PATCH, PATCH_DARK);
        rim_and_outline(cr, 2.5);
        ellipse(cr, x + 0.5, 11, 7, 6);
        fill(cr, NIGHT_DEEP);
    }

    head_path(cr);
    shade(cr, 400, 30, 440, 104, COAT_NET, Colour{0.900, 0.720, 0.460}, PATCH);
    rim_and_outline(cr, 4);
    // Eye with its lash line, nostril and mouth.
    ellipse(cr, 420, 56, 8, 7);
    fill(cr, NIGHT_DEEP);
    cairo_arc(cr, 422, 54, 2.2, 0, 2 * M_PI);
    fill(cr, CREAM);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 410, 50);
    cairo_curve_to(cr, 416, 44, 426, 44, 430, 50);
    outline(cr, 2.5, 0.9);
    ellipse(cr, 470, 80, 4, 2.5);
    fill(cr, NIGHT_DEEP, 0.9);
    cairo_move_to(cr, 476, 94);
    cairo_curve_to(cr, 466, 98, 456, 98, 448, 96);
    outline(cr, 2.5, 0.9);
}

}  // namespace

void draw_giraffe(cairo_t* cr, int width, int /*height*/) {
    cairo_save(cr);
    cairo_scale(cr, width / FRAME, width / FRAME);
    // Drawn in the frame's coordinates, then centred with a margin round it.
    cairo_translate(cr, 256, 258);
    cairo_scale(cr, 0.95, 0.95);
    cairo_translate(cr, -288, -249);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    legs(cr, false);
    tail(cr);
    body(cr);
    legs(cr, true);
    neck(cr);
    mane(cr);
    head(cr);
    cairo_restore(cr);
}

}  // namespace pictures
