/*
 * Pure functions of the beat: the camera's entry and exit offset with the caption alpha, and each
 * bar's transform on its ellipse.
 */
#include "scenes/scene_rastabars/bars_motion.h"

#include <cmath>

namespace {

// The entry and the exit each take this many beats.
constexpr float ENTRY_BEATS = 4.0f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;

}  // namespace

BarsEntryExit bars_entry_exit(float beat, float start, float end, float reach) {
    BarsEntryExit e{0.0f, 1.0f};
    const float since_start = beat - start;
    const float to_end = end - beat;
    // Entry wins when both windows overlap.
    if (since_start < ENTRY_BEATS) {
        const float k = 1.0f - since_start / ENTRY_BEATS;
        e.shift = -k * k * reach;
        // With reach 100, half way into the entry k = 0.5, shift = -25 and alpha = 1 - 625,
        // clamped to 0.
        e.alpha = 1.0f - e.shift * e.shift;
    } else if (to_end < ENTRY_BEATS) {
        const float k = 1.0f - to_end / ENTRY_BEATS;
        e.shift = k * k * reach;
        e.alpha = 1.0f - e.shift * e.shift;
    }
    return e;
}

Matrix bar_matrix(int i, int n, float h, float r5) {
    const float m = (float(i) * 1.5f) / float(n) + h;
    Matrix matrix;
    matrix.translate(0.0f, std::sin(m) * r5 * 5.0f, std::cos(m) * r5);
    matrix.rotate(m * DEGREES_PER_RADIAN, 1.0f, 0.0f, 0.0f);
    return matrix;
}
