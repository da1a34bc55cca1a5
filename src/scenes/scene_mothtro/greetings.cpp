/*
 * Maps a music beat to the greeting shown and its colour, both from whole beats.
 */
#include "scenes/scene_mothtro/greetings.h"

std::optional<std::size_t> greeting_index(float beat, std::size_t count) {
    const int whole_beats = int(beat) - int(GREETINGS_START_BEAT);
    if (whole_beats < 0) return std::nullopt;
    // Beat 215.7: 215 - 212 = 3, 3 / 2 = 1, the first name after the heading.
    const std::size_t n = std::size_t(whole_beats / GREETING_BEATS);
    if (n >= count) return std::nullopt;
    return n;
}

std::size_t greeting_color_index(float beat) { return std::size_t(int(beat) % int(GREETING_COLORS.size())); }
