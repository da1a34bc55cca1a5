#include "util/math/letterbox.h"

Letterbox letterbox(int window_width, int window_height, float aspect) {
    const float window_aspect = float(window_width) / float(window_height == 0 ? 1 : window_height);
    Letterbox box{};
    // In single precision, as the cameras compute their viewports: 1280 / 1.7777778f is 720 and
    // 1920 / 1.7777778f is 1080 there. In double precision they are 719.99999 and 1079.99994, and
    // truncated they left the top row of every picture at the standard sizes undrawn.
    if (aspect < window_aspect) {
        box.width = int(float(window_height) * aspect);
        box.height = window_height;
    } else {
        box.height = int(float(window_width) / aspect);
        box.width = window_width;
    }
    box.x = (window_width - box.width) / 2;
    box.y = (window_height - box.height) / 2;
    return box;
}
