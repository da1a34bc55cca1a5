#include "scenes/scene_mocasrasta/credits.h"

int credit_line_count(float beat) {
    const int all = int(CREDITS.size());
    // Compared as floats first: a NaN shows nothing and a beat far past the end stays clear of
    // an integer overflow.
    if (!(beat >= CREDITS_START_BEAT)) return 0;
    if (beat >= CREDITS_START_BEAT + float((all - 1) * CREDIT_LINE_BEATS)) return all;
    const int n = (int(beat) - int(CREDITS_START_BEAT)) / CREDIT_LINE_BEATS;
    return n + 1 < all ? n + 1 : all;
}
