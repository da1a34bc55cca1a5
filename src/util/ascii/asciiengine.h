#pragma once
// A text-mode screen: 80 x 50 character cells with a 16-colour palette, the character chart to draw
// them from, a render target the size of the text screen, the built-in pictures, and the
// letterboxed viewport it would be shown in. The show keeps one for the whole run.
#include <memory>

#include "util/ascii/ascii_screen.h"
#include "util/fbo/fbo.h"
#include "util/texture/texture.h"

class AsciiEngine {
public:
    // Loads the chart (fatal when it is missing or undecodable) and makes the render target.
    AsciiEngine();
    ~AsciiEngine();
    AsciiEngine(const AsciiEngine&) = delete;
    AsciiEngine& operator=(const AsciiEngine&) = delete;

    // The letterboxed viewport of a window of that size for pictures of `aspect`.
    void set_viewport(int width, int height, float aspect);

    Texture chart;
    std::unique_ptr<FBO> target;
    // A cell's bytes: character code, foreground and background palette index.
    unsigned char cells[ASCII_CELLS_SIZE];
    float palette[ASCII_PALETTE_SIZE][4];
    int view_x = 1, view_y = 1, view_width = 1, view_height = 1;
    const char* pictures[ASCII_PICTURE_ROW_COUNT];
};

// The chart's path in the data folder.
extern const char* const ASCII_CHART_FILE;
