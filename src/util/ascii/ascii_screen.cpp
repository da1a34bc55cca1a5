/*
 * Holds the 16-colour palette table and works out where a picture of a given aspect ratio sits,
 * centred and as large as fits, inside a window.
 */
#include "util/ascii/ascii_screen.h"

const float ASCII_PALETTE[ASCII_PALETTE_SIZE][4] = {
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.5f, 1.0f},
    {0.5f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, {0.75f, 0.75f, 0.75f, 1.0f},
    {0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
};

AsciiViewport ascii_viewport(int window_width, int window_height, float aspect) {
    const float width = float(window_width);
    const float height = float(window_height);
    // A zero height counts as 1 for the comparison only: no division by zero, and the viewport
    // below still comes out 0 high.
    const float window_aspect = width / (window_height == 0 ? 1.0f : height);
    AsciiViewport view{};
    // A picture wider than the window fills the window's width, with bars above and below; a
    // narrower one fills its height, with bars at the sides. For example, 1920 x 1200 with aspect
    // 16:9: 1.78 is not below 1.6, so the view is 1920 x 1080 at y = 60.
    if (aspect < window_aspect) {
        view.width = int(aspect * height);
        view.height = window_height;
    } else {
        view.width = window_width;
        view.height = int(width / aspect);
    }
    view.x = (window_width - view.width) / 2;
    view.y = (window_height - view.height) / 2;
    return view;
}
