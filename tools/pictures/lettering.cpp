/*
 * Draws one line of spaced text in up to three passes over the same letter outlines: an offset
 * dark shadow, stacked glow strokes, then a vertical gradient fill. text_path first measures the
 * whole line, then places each letter at its own pen position, so that tracking can be added
 * between letters.
 */
#include "lettering.h"

namespace pictures {
namespace {

double advance_of(cairo_t* cr, const std::string& glyph) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, glyph.c_str(), &extents);
    // The advance, not the ink width, moves the pen as normal text would.
    return extents.x_advance;
}

// Lays the letters out one by one so the spacing can be opened up; the last letter gets no
// trailing space, so the line stays truly centred.
void text_path(cairo_t* cr, const std::string& text, double centre_x, double baseline_y, double tracking) {
    double width = 0;
    // For "ABC" with 60-pixel advances and tracking 10: 60+10+60+10+60 = 200, so the first letter
    // starts at centre_x - 100.
    for (std::size_t i = 0; i < text.size(); ++i)
        width += advance_of(cr, text.substr(i, 1)) + (i + 1 < text.size() ? tracking : 0);
    double x = centre_x - width / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string glyph = text.substr(i, 1);
        cairo_move_to(cr, x, baseline_y);
        cairo_text_path(cr, glyph.c_str());
        x += advance_of(cr, glyph) + tracking;
    }
}

}  // namespace

void draw_lettering(cairo_t* cr, const std::string& text, double centre_x, double baseline_y,
                    const LetterStyle& style) {
    cairo_save(cr);
    cairo_select_font_face(cr, style.family, CAIRO_FONT_SLANT_NORMAL, style.weight);
    cairo_set_font_size(cr, style.size);
    // Tracking is in ems, so 0.1 at size 100 gives 10 pixels.
    const double tracking = style.tracking * style.size;

    if (style.shadow_offset > 0) {
        // This clears any leftover path, so the shadow is not joined to it.
        cairo_new_path(cr);
        text_path(cr, text, centre_x + style.shadow_offset, baseline_y + style.shadow_offset, tracking);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        cairo_fill(cr);
    }

    cairo_new_path(cr);
    text_path(cr, text, centre_x, baseline_y, tracking);
    // Strokes start at 0.28 em and shrink by 0.62 each time until 1 pixel or less. At size 100
    // that gives seven strokes, from 28 down to about 1.6.
    if (style.glow_alpha > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stacked translucent strokes stand in for a blur, which Cairo lacks.
        for (double width = style.size * 0.28; width > 1; width *= 0.62) {
            set_colour(cr, style.glow, style.glow_alpha);
            cairo_set_line_width(cr, width);
            cairo_stroke_preserve(cr);
        }
    }
    // The gradient runs from 0.75 em above the baseline down to it.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline_y - style.size * 0.75, 0, baseline_y);
    add_stop(fill, 0.0, style.top);
    add_stop(fill, 1.0, style.bottom);
    cairo_set_source(cr, fill);
    // The fill comes last so it covers the inner half of every glow stroke.
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

}  // namespace pictures
