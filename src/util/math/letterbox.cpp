#include "util/math/letterbox.h"

Letterbox letterbox(int window_width, int window_height, float aspect) {
    const float window_aspect = float(window_width) / float(window_height == 0 ? 1 : window_height);
    Letterbox box{};
    // In double precision, as the x87 did it: 1920 / 1.7777778f must stay 1079.99994 (float would
    // round it up to 1080 before the truncation).
    if (aspect < window_aspect) {
        box.width = int(double(window_height) * double(aspect));
        box.height = window_height;
    } else {
        box.height = int(double(window_width) / double(aspect));
        box.width = window_width;
    }
    box.x = (window_width - box.width) / 2;
    box.y = (window_height - box.height) / 2;
    return box;
}
