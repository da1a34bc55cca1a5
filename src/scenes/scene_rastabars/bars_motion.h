#pragma once
// The rasta bars' motion without a display: where the camera stands as it comes in and leaves,
// how opaque the caption is then, and where each bar sits on its ellipse.
#include "util/math/matrix.h"

// The camera's height and the caption's alpha at one beat.
struct BarsEntryExit {
    float shift;  // camera height and look-at height
    float alpha;  // 1 - shift^2: at or below 0 (clamped by the GL) while |shift| >= 1
};

// Over the first 4 beats of [start, end) the camera comes up from `reach` below (shift =
// -k^2 * reach, k = 1 - d / 4 with d the beats since start); over the last 4 it rises to `reach`
// above; in between it stays at 0 with the caption opaque.
BarsEntryExit bars_entry_exit(float beat, float start, float end, float reach);

// Bar i of n at half local time h: phase m = i * 1.5 / n + h; translated to (0, sin m * 5 * r5,
// cos m * r5) and turned m radians about x, r5 being five bar radii.
Matrix bar_matrix(int i, int n, float h, float r5);
