#pragma once
// The largest picture of a given aspect that fits a window, centred: what every scene and the
// loading screen draw into.

// The letterboxed picture inside a window: size and lower-left corner.
struct Letterbox {
    int x, y, width, height;
};

// A window height of 0 (minimised) counts as 1.
Letterbox letterbox(int window_width, int window_height, float aspect);
