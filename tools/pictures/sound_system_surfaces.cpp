/*
 * Paints five surfaces of a sound-system model, each over the whole width and height given: a base
 * gradient laid with shade, then small parts repeated across it. The panel and the desk share the
 * private metal_plate and knob helpers. Wear, knob turns, fader heights and grain come from a
 * SeededRandom made with a fixed seed per surface, so adding or moving a next call shifts every
 * value drawn after it.
 */
#include "sound_system_surfaces.h"

#include <algorithm>
#include <cmath>

#include "lettering.h"
#include "moth.h"
#include "palette.h"
#include "seeded_random.h"
#include "shading.h"

namespace pictures {
namespace {

constexpr Colour STEEL_DARK{0.060, 0.062, 0.070};
constexpr Colour STEEL_MID{0.180, 0.185, 0.200};
constexpr Colour STEEL_LIGHT{0.420, 0.420, 0.440};

// A knob seen from the front: shaded cap, outline and a pointer at `turn` (0..1 of its sweep).
void knob(cairo_t* cr, double x, double y, double r, double turn, const Colour& cap) {
    ellipse(cr, x, y, r, r);
    shade(cr, x - r, y - r, x + r, y + r, PALE_GOLD, cap, NIGHT_DEEP);
    rim_and_outline(cr, r * 0.12);
    // The pointer sweeps 270 degrees through the top. Turn 0 gives 0.75π, down and left since y
    // grows downward; turn 0.5 gives 1.5π, straight up; turn 1 gives 2.25π, down and right.
    const double angle = M_PI * (0.75 + 1.5 * turn);
    set_colour(cr, CREAM);
    cairo_set_line_width(cr, r * 0.18);
    cairo_move_to(cr, x + std::cos(angle) * r * 0.25, y + std::sin(angle) * r * 0.25);
    cairo_line_to(cr, x + std::cos(angle) * r * 0.85, y + std::sin(angle) * r * 0.85);
    cairo_stroke(cr);
}

// A brushed-metal plate over the whole picture, darker towards the bottom.
void metal_plate(cairo_t* cr, int width, int height) {
    cairo_rectangle(cr, 0, 0, width, height);
    shade(cr, 0, 0, 0, height, STEEL_LIGHT, STEEL_MID, STEEL_DARK);
    // shade keeps the plate rectangle in the path, so without clearing it the first stripe's fill
    // would cover the whole plate again in cream.
    cairo_new_path(cr);
    SeededRandom random(7);
    // Every second pixel row gets a one-pixel cream streak whose faint alpha varies with the
    // random draw.
    for (int i = 0; i < height; i += 2) {
        set_colour(cr, CREAM, 0.015 + 0.02 * random.next());
        cairo_rectangle(cr, 0, i, width, 1);
        cairo_fill(cr);
    }
}

}  // namespace

void draw_speaker_grille(cairo_t* cr, int width, int height) {
    cairo_rectangle(cr, 0, 0, width, height);
    shade(cr, 0, 0, width, height, STEEL_MID, STEEL_DARK, NIGHT_DEEP);
    cairo_new_path(cr);
    // Staggered perforations, each with a lit lower lip so the mesh reads as punched metal.
    const double pitch = width / 32.0;
    // Rows are 0.87 pitch apart and odd rows shift half a pitch, which gives a nearly hexagonal
    // mesh. Both loops run a pitch past the edge so the border is covered. For a width of 640 the
    // pitch is 20 and the holes are about 13 across.
    for (int row = 0; row * pitch < height + pitch; ++row) {
        for (int col = 0; col * pitch < width + pitch; ++col) {
            const double x = col * pitch + (row % 2) * pitch / 2, y = row * pitch * 0.87;
            // The lip is a slightly larger light circle set 0.08 pitch lower. The dark hole
            // painted over it leaves only a thin crescent along its bottom edge.
            ellipse(cr, x, y + pitch * 0.08, pitch * 0.33, pitch * 0.33);
            set_colour(cr, STEEL_LIGHT, 0.55);
            cairo_fill(cr);
            ellipse(cr, x, y, pitch * 0.32, pitch * 0.32);
            set_colour(cr, NIGHT_DEEP);
            cairo_fill(cr);
        }
    }
    // A worn frame.
    cairo_rectangle(cr, width * 0.02, height * 0.02, width * 0.96, height * 0.96);
    set_colour(cr, NIGHT_DEEP, 0.9);
    cairo_set_line_width(cr, width * 0.03);
    cairo_stroke(cr);
}

void draw_amplifier_panel(cairo_t* cr, int width, int height) {
    metal_plate(cr, width, height);
    const double w = width, h = height;
    // Two VU meters with amber faces and needles.
    for (int i = 0; i < 2; ++i) {
        const double x = w * (0.08 + i * 0.24), y = h * 0.18, mw = w * 0.2, mh = h * 0.5;
        rounded_rect(cr, x, y, mw, mh, h * 0.05);
        shade(cr, x, y, x, y + mh, PALE_GOLD, LAMP_AMBER, EMBER);
        rim_and_outline(cr, h * 0.02);
        cairo_set_line_width(cr, h * 0.015);
        set_colour(cr, BODY_BROWN);
        // The scale arc is centred near the meter's bottom and spans 1.2π to 1.8π across the top.
        // The red arc then redraws its right end from 1.65π.
        cairo_arc(cr, x + mw / 2, y + mh * 0.95, mh * 0.65, M_PI * 1.2, M_PI * 1.8);
        cairo_stroke(cr);
        set_colour(cr, DEEP_RED);
        cairo_arc(cr, x + mw / 2, y + mh * 0.95, mh * 0.65, M_PI * 1.65, M_PI * 1.8);
        cairo_stroke(cr);
        // The needles sit at 1.3π and 1.55π, both short of the red zone, and at 0.75 of the meter
        // height they reach past the scale.
        const double needle = M_PI * (1.3 + 0.25 * i);
        set_colour(cr, NIGHT_DEEP);
        cairo_move_to(cr, x + mw / 2, y + mh * 0.95);
        cairo_line_to(cr, x + mw / 2 + std::cos(needle) * mh * 0.75,
                      y + mh * 0.95 + std::sin(needle) * mh * 0.75);
        cairo_stroke(cr);
    }
    // Gain knobs and the maker's name.
    for (int i = 0; i < 4; ++i) knob(cr, w * (0.6 + i * 0.1), h * 0.38, h * 0.12, 0.2 + 0.2 * i, STEEL_MID);
    LetterStyle style;
    style.size = h * 0.16;
    style.top = PALE_GOLD;
    style.bottom = GOLD;
    style.glow = LAMP_AMBER;
    style.glow_alpha = 0.3;
    draw_lettering(cr, "TARVOLIN", w * 0.75, h * 0.82, style);
    // Power lamp.
    ellipse(cr, w * 0.54, h * 0.75, h * 0.05, h * 0.05);
    shade(cr, w * 0.5, h * 0.7, w * 0.58, h * 0.8, CREAM, EMBER, DEEP_RED);
    rim_and_outline(cr, h * 0.01);
    // Rack screws in the corners.
    for (double x : {w * 0.02, w * 0.98})
        for (double y : {h * 0.1, h * 0.9}) {
            ellipse(cr, x, y, h * 0.03, h * 0.03);
            shade(cr, x - 5, y - 5, x + 5, y + 5, STEEL_LIGHT, STEEL_MID, STEEL_DARK);
            rim_and_outline(cr, 1.5);
        }
}

void draw_mixing_desk(cairo_t* cr, int width, int height) {
    metal_plate(cr, width, height);
    const double w = width, h = height;
    const int strips = 8;
    const double sw = w / strips;
    SeededRandom random(11);
    const Colour caps[] = {EMBER, GOLD, LEAF_GREEN, STEEL_MID};
    for (int s = 0; s < strips; ++s) {
        const double x = s * sw;
        set_colour(cr, NIGHT_DEEP, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
        cairo_stroke(cr);
        // Knobs of the strip: gain, three tone bands, the send.
        for (int k = 0; k < 4; ++k)
            knob(cr, x + sw / 2, h * (0.07 + k * 0.1), sw * 0.22, random.next(), caps[k]);
        // Fader slot and its cap.
        rounded_rect(cr, x + sw * 0.45, h * 0.5, sw * 0.1, h * 0.42, sw * 0.04);
        set_colour(cr, NIGHT_DEEP);
        cairo_fill(cr);
        // fy is the top of the fader cap: 0.55 of the height plus 0.3 times the draw, inside the
        // slot drawn from 0.5 to 0.92.
        const double fy = h * (0.55 + 0.3 * random.next());
        rounded_rect(cr, x + sw * 0.25, fy, sw * 0.5, h * 0.06, sw * 0.05);
        shade(cr, x, fy, x, fy + h * 0.06, CREAM, STEEL_LIGHT, STEEL_DARK);
        rim_and_outline(cr, 2);
        // Signal lamps: the louder channels light up.
        ellipse(cr, x + sw / 2, h * 0.46, sw * 0.06, sw * 0.06);
        // A cap higher than 0.7 of the height, so pushed further up the slot, lights the lamp
        // green; a lower cap lights it red.
        set_colour(cr, fy < h * 0.7 ? LEAF_GREEN : DEEP_RED);
        cairo_fill(cr);
    }
}

void draw_stage_planks(cairo_t* cr, int width, int height) {
    const int planks = 8;
    const double ph = static_cast<double>(height) / planks;
    SeededRandom random(3);
    for (int p = 0; p < planks; ++p) {
        const double y = p * ph;
        const double tone = 0.75 + 0.35 * random.next();
        const Colour light{0.46 * tone, 0.31 * tone, 0.18 * tone}, mid{0.34 * tone, 0.21 * tone, 0.12 * tone};
        cairo_rectangle(cr, 0, y, width, ph);
        shade(cr, 0, y, 0, y + ph, light, mid, BODY_BROWN);
        cairo_new_path(cr);
        // Grain: long wavy strokes along the plank.
        for (int g = 0; g < 9; ++g) {
            const double gy = y + ph * (0.1 + 0.8 * random.next());
            set_colour(cr, BODY_BROWN, 0.35);
            cairo_set_line_width(cr, 1 + 2 * random.next());
            cairo_move_to(cr, 0, gy);
            // Nine points run along the plank, width/8 apart. The phase g offsets each grain
            // line's sine so the nine lines do not run parallel, and the wave is 5% of the plank
            // height.
            for (int x = 0; x <= width; x += width / 8)
                cairo_line_to(cr, x, gy + std::sin(x * 0.02 + g) * ph * 0.05);
            cairo_stroke(cr);
        }
        // Joint between planks and a butt joint somewhere along the plank.
        set_colour(cr, NIGHT_DEEP, 0.85);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
        const double butt = width * random.next();
        cairo_move_to(cr, butt, y);
        cairo_line_to(cr, butt, y + ph);
        cairo_stroke(cr);
    }
}

void draw_sound_banner(cairo_t* cr, int width, int height) {
    // Red, gold and green bands across the cloth, a moth on the gold.
    const Colour bands[] = {EMBER, GOLD, LEAF_GREEN};
    const Colour shadows[] = {DEEP_RED, LAMP_AMBER, DARK_GREEN};
    for (int b = 0; b < 3; ++b) {
        const double y = height * b / 3.0;
        cairo_rectangle(cr, 0, y, width, height / 3.0);
        // With light and mid both set to the band's colour, each band stays flat down to its
        // middle and only then darkens to its shadow colour.
        shade(cr, 0, y, 0, y + height / 3.0, bands[b], bands[b], shadows[b]);
        cairo_new_path(cr);
    }
    draw_moth(cr, width * 0.5, height * 0.5, std::min(width, height) * 0.9);
    // Hem and eyelets.
    cairo_rectangle(cr, 0, 0, width, height);
    // The stroke is centred on the picture's edge, so only its inner half, 0.015 of the height
    // wide, lands inside.
    set_colour(cr, NIGHT_DEEP, 0.8);
    cairo_set_line_width(cr, height * 0.03);
    cairo_stroke(cr);
}

}  // namespace pictures
