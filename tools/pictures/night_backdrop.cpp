/*
 * Paints the night sky in three layers, each over the one before: a radial blue-to-black gradient
 * over the whole surface, a seeded field of stars, then two translucent glow layers. The stars and
 * the glow share the glow centre, so stars thin out exactly where the lamp light is brightest. The
 * context is saved and restored around all three, so no source or path state leaks to the caller.
 */
#include "night_backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "palette.h"
#include "seeded_random.h"

namespace pictures {
namespace {

void fill_sky(cairo_t* cr, int width, int height) {
    // The gradient reaches 0.6 of the diagonal; for 1920x1080 that is about 1322, more than the
    // 1146 from the centre to the farthest corner.
    const double radius = std::hypot(width, height) * 0.6;
    cairo_pattern_t* sky =
        cairo_pattern_create_radial(width * 0.5, height * 0.42, 0, width * 0.5, height * 0.42, radius);
    add_stop(sky, 0.0, NIGHT_BLUE);
    add_stop(sky, 1.0, NIGHT_DEEP);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

void draw_stars(cairo_t* cr, int width, int height, double glow_x, double glow_y) {
    // A fixed seed and four next() calls per star in a fixed order keep every star in place on
    // every run; adding or reordering a call reshuffles them all.
    SeededRandom seed(0x7a4f1c3u);
    const double keep_clear = height * 0.42;
    for (int i = 0; i < 260; ++i) {
        const double x = seed.next() * width;
        const double y = seed.next() * height;
        // The product of two uniform numbers leans small, so most stars stay near 0.6 and few
        // approach 2.2.
        const double size = 0.6 + 1.6 * seed.next() * seed.next();
        const double twinkle = seed.next();
        // Stars fade out inside the lamp's light, as they would.
        const double distance = std::hypot(x - glow_x, y - glow_y);
        // The factor is zero within keep_clear of the glow and rises to one at twice that; with
        // height 1080, keep_clear is 453.6 and a star 680.4 away gets 0.5.
        const double alpha =
            (0.15 + 0.55 * twinkle) * std::clamp((distance - keep_clear) / keep_clear, 0.0, 1.0);
        if (alpha <= 0.01) continue;
        cairo_set_source_rgba(cr, 0.85, 0.88, 1.0, alpha);
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void draw_glow(cairo_t* cr, int height, double glow_x, double glow_y) {
    // Two layers: a wide, faint halo and a tighter warm core.
    struct Layer {
        double radius, alpha;
    };
    // Both radii follow the height, so the glow keeps its proportions at any picture size.
    for (const Layer layer : {Layer{height * 0.8, 0.26}, Layer{height * 0.38, 0.38}}) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(glow_x, glow_y, 0, glow_x, glow_y, layer.radius);
        add_stop(glow, 0.0, LAMP_AMBER, layer.alpha);
        add_stop(glow, 0.45, EMBER, layer.alpha * 0.35);
        add_stop(glow, 1.0, EMBER, 0.0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
}

}  // namespace

void draw_night_backdrop(cairo_t* cr, int width, int height, double glow_x, double glow_y) {
    cairo_save(cr);
    fill_sky(cr, width, height);
    draw_stars(cr, width, height, glow_x, glow_y);
    draw_glow(cr, height, glow_x, glow_y);
    cairo_restore(cr);
}

}  // namespace pictures
