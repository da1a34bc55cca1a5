#pragma once

#include <cairo.h>

#include <string>

#include "palette.h"

namespace pictures {

struct LetterStyle {
    const char* family = "DejaVu Sans";
    cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_BOLD;
    double size = 100;
    double tracking = 0.1;  // extra space after each letter, in ems
    Colour top{1, 1, 1};    // vertical gradient of the letters
    Colour bottom{1, 1, 1};
    Colour glow{1, 1, 1};
    double glow_alpha = 0.0;
    double shadow_offset = 0.0;  // pixels down and right; 0 for none
};

// Draws one line of letter-spaced text centred on centre_x, sitting on baseline_y.
void draw_lettering(cairo_t* cr, const std::string& text, double centre_x, double baseline_y,
                    const LetterStyle& style);

}  // namespace pictures
