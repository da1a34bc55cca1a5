/*
 * Composes the logo in painting order: the night backdrop lit around the moth, the moth, the
 * title, a three-stripe rule, then the subtitle. Every vertical position and size is a multiple of
 * unit, while each horizontal position centres on the picture's middle.
 */
#include "logo.h"

#include "lettering.h"
#include "moth.h"
#include "night_backdrop.h"
#include "palette.h"

namespace pictures {
namespace {

// A thin green-gold-red rule between the two lines of the name, fading at both ends.
void draw_rule(cairo_t* cr, double centre_x, double y, double half_width) {
    const Colour stripes[] = {LEAF_GREEN, GOLD, EMBER};
    // Each stripe gets its own horizontal gradient, clear at both ends and 0.9 alpha at the
    // centre. The bars are 3 tall and start 4 apart, leaving 1-pixel gaps.
    for (int i = 0; i < 3; ++i) {
        cairo_pattern_t* fade =
            cairo_pattern_create_linear(centre_x - half_width, 0, centre_x + half_width, 0);
        add_stop(fade, 0.0, stripes[i], 0.0);
        add_stop(fade, 0.5, stripes[i], 0.9);
        add_stop(fade, 1.0, stripes[i], 0.0);
        cairo_set_source(cr, fade);
        cairo_rectangle(cr, centre_x - half_width, y + i * 4, 2 * half_width, 3);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    }
}

}  // namespace

void draw_logo(cairo_t* cr, int width, int height) {
    // Everything is laid out in a 1920x1080 frame and scaled, so other sizes keep the composition.
    const double unit = height / 1080.0;
    // Only the height sets the scale, so a wider picture keeps the same sizes, centred.
    const double centre_x = width / 2.0;
    const double moth_y = 400 * unit;

    draw_night_backdrop(cr, width, height, centre_x, moth_y);
    draw_moth(cr, centre_x, moth_y, 760 * unit);

    LetterStyle title;
    title.size = 128 * unit;
    title.tracking = 0.08;
    title.top = PALE_GOLD;
    title.bottom = GOLD;
    title.glow = LAMP_AMBER;
    title.glow_alpha = 0.07;
    title.shadow_offset = 5 * unit;
    draw_lettering(cr, "TARVOLIN", centre_x, 848 * unit, title);

    // The rule sits between the title's baseline at 848 and the subtitle's at 966.
    draw_rule(cr, centre_x, 882 * unit, 520 * unit);

    LetterStyle subtitle;
    subtitle.size = 52 * unit;
    subtitle.tracking = 0.42;
    subtitle.top = CREAM;
    subtitle.bottom = PALE_GOLD;
    subtitle.glow = EMBER;
    subtitle.glow_alpha = 0.06;
    subtitle.shadow_offset = 3 * unit;
    draw_lettering(cr, "MOTH SYSTEM", centre_x, 966 * unit, subtitle);
}

}  // namespace pictures
