#pragma once

#include <cairo.h>

namespace pictures {

// The text screen's character chart: the 256 codes of the classic PC character set in 16 rows of
// 16 glyphs, code c at column c % 16 and row c / 16 from the top left, white on black. Each glyph
// fills a cell of width / 16 by height / 16 pixels.
void draw_ascii_chart(cairo_t* cr, int width, int height);

}  // namespace pictures
