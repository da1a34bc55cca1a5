#pragma once
// The text screen of the ASCII engine, apart from GL: its size, the character chart's layout, the
// 16-colour palette, the built-in pictures and the letterbox arithmetic of its viewport.

// 80 x 50 cells of 3 bytes; a cell covers 8 x 12 pixels of the 640 x 600 render target.
constexpr int ASCII_COLUMNS = 80;
constexpr int ASCII_ROWS = 50;
constexpr int ASCII_BYTES_PER_CELL = 3;
constexpr int ASCII_CELLS_SIZE = ASCII_COLUMNS * ASCII_ROWS * ASCII_BYTES_PER_CELL;
constexpr int ASCII_CELL_WIDTH = 8;
constexpr int ASCII_CELL_HEIGHT = 12;
constexpr int ASCII_TARGET_WIDTH = ASCII_COLUMNS * ASCII_CELL_WIDTH;
constexpr int ASCII_TARGET_HEIGHT = ASCII_ROWS * ASCII_CELL_HEIGHT;

// The chart holds the 256 character codes in 16 rows of 16 glyphs, one target cell in size each:
// code c at column c % 16 and row c / 16, counted from the image's top left. Glyphs are white on
// black, so a glyph's brightness is its coverage.
constexpr int ASCII_CHART_GLYPHS_PER_ROW = 16;
constexpr int ASCII_CHART_WIDTH = ASCII_CHART_GLYPHS_PER_ROW * ASCII_CELL_WIDTH;
constexpr int ASCII_CHART_HEIGHT = 256 / ASCII_CHART_GLYPHS_PER_ROW * ASCII_CELL_HEIGHT;

// The classic text-mode colours as red, green, blue, alpha: 0-7 dark, 8-15 bright.
constexpr int ASCII_PALETTE_SIZE = 16;
extern const float ASCII_PALETTE[ASCII_PALETTE_SIZE][4];

// Four pictures of ASCII_ROWS rows each, every row ASCII_COLUMNS characters.
constexpr int ASCII_PICTURE_COUNT = 4;
constexpr int ASCII_PICTURE_ROW_COUNT = ASCII_PICTURE_COUNT * ASCII_ROWS;
extern const char* const ASCII_PICTURE_ROWS[ASCII_PICTURE_ROW_COUNT];

// The letterboxed picture of `aspect` inside a window: lower-left corner and size in pixels.
struct AsciiViewport {
    int x, y, width, height;
};

// In single precision throughout, so a 16:9 window keeps its full height (1920 / 1.7777778f rounds
// to 1080 before the truncation). A window height of 0 (minimised) gives an empty viewport.
AsciiViewport ascii_viewport(int window_width, int window_height, float aspect);
