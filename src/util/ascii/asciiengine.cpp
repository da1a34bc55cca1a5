#include "util/ascii/asciiengine.h"

#include <cstring>

#include "util/error/error.h"

const char* const ASCII_CHART_FILE = "data/common/images/asciichart.png";

namespace {

constexpr int TARGET_TYPE = 1;  // depth renderbuffer, one RGBA8 colour texture

}  // namespace

AsciiEngine::AsciiEngine() {
    // Nearest filtering and clamped edges: a glyph copied cell for cell stays sharp and never
    // picks up its neighbour's edge.
    if (!chart.load(ASCII_CHART_FILE, false, false, GL_NEAREST, GL_NEAREST))
        report_fatal_error("Failed to load texture!");
    target = std::make_unique<FBO>(ASCII_TARGET_WIDTH, ASCII_TARGET_HEIGHT, TARGET_TYPE);
    std::memset(cells, 0, sizeof cells);
    std::memcpy(palette, ASCII_PALETTE, sizeof palette);
    for (int row = 0; row < ASCII_PICTURE_ROW_COUNT; ++row) pictures[row] = ASCII_PICTURE_ROWS[row];
}

AsciiEngine::~AsciiEngine() { chart.destroy(); }

void AsciiEngine::set_viewport(int width, int height, float aspect) {
    const AsciiViewport view = ascii_viewport(width, height, aspect);
    view_x = view.x;
    view_y = view.y;
    view_width = view.width;
    view_height = view.height;
}
