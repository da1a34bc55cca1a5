#include "ascii_chart.h"

namespace pictures {
namespace {

// The classic PC character set as UTF-8, 16 codes a row; codes 0, 32 and 255 are blank.
const char* const CHARACTERS[16][16] = {
    {"", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼"},
    {"►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"},
    {"", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/"},
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?"},
    {"@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"},
    {"P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_"},
    {"`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"},
    {"p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂"},
    {"Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å"},
    {"É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ"},
    {"á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»"},
    {"░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐"},
    {"└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧"},
    {"╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀"},
    {"α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩"},
    {"≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", ""},
};

// Rows 11 to 13 hold the shades, lines and blocks, which must meet their neighbours' across cell
// edges: they are stretched so that the full block covers the cell exactly.
bool joins_neighbours(int row) { return row >= 11 && row <= 13; }

const char* const FONT = "DejaVu Sans Mono";

}  // namespace

void draw_ascii_chart(cairo_t* cr, int width, int height) {
    const double cell_width = width / 16.0;
    const double cell_height = height / 16.0;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);

    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Letters: the em is sized so that a capital and a descender fit the cell's height, and each
    // glyph is centred on its advance.
    const double text_size = cell_height * 0.95;
    cairo_set_font_size(cr, text_size);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // On a whole pixel, so hinting keeps stems and the underscore inside the cell.
    const double baseline = double(int((cell_height + font.ascent * 0.78 - font.descent * 0.8) / 2));

    // The full block's ink box at that size maps the line-drawing glyphs onto the cell. Unhinted,
    // so that the stretched outlines keep the box's proportions.
    cairo_font_options_t* unhinted = cairo_font_options_create();
    cairo_font_options_set_hint_style(unhinted, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(unhinted, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_t* hinted = cairo_font_options_create();
    cairo_get_font_options(cr, hinted);
    cairo_set_font_options(cr, unhinted);
    cairo_text_extents_t block;
    cairo_text_extents(cr, "█", &block);
    // Half a pixel past every edge (the cell's clip trims it), so that no edge is left grey.
    constexpr double OVERSCAN = 0.5;
    const double block_scale_x = (cell_width + 2 * OVERSCAN) / block.width;
    const double block_scale_y = (cell_height + 2 * OVERSCAN) / block.height;

    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const char* glyph = CHARACTERS[row][column];
            if (*glyph == '\0') continue;
            const double x = column * cell_width;
            const double y = row * cell_height;
            cairo_save(cr);
            cairo_rectangle(cr, x, y, cell_width, cell_height);
            cairo_clip(cr);
            if (joins_neighbours(row)) {
                cairo_set_font_options(cr, unhinted);
                cairo_translate(cr, x - OVERSCAN, y - OVERSCAN);
                cairo_scale(cr, block_scale_x, block_scale_y);
                cairo_move_to(cr, -block.x_bearing, -block.y_bearing);
            } else {
                cairo_set_font_options(cr, hinted);
                cairo_text_extents_t ink;
                cairo_text_extents(cr, glyph, &ink);
                cairo_move_to(cr, x + (cell_width - ink.x_advance) / 2, y + baseline);
            }
            cairo_show_text(cr, glyph);
            cairo_restore(cr);
        }
    }
    cairo_font_options_destroy(hinted);
    cairo_font_options_destroy(unhinted);
}

}  // namespace pictures
