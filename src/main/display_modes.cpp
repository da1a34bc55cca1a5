/*
 * Answers three questions about the display's fullscreen modes: whether a size is offered, which
 * mode to preselect, and a text that lists them.
 */
#include "main/display_modes.h"

#include <algorithm>

#include "main/command_values.h"
#include "main/display_choices.h"

bool DisplayModes::offers(int width, int height) const {
    return every_size ||
           std::find(listed.begin(), listed.end(), std::make_pair(width, height)) != listed.end();
}

std::pair<int, int> DisplayModes::preselected() const {
    if (!listed.empty()) return listed.front();
    constexpr int ANY_SIDE = 1 << 30;
    // The bound is far above any fixed mode's sides, so the parse of "640x480" succeeds and the
    // dereference holds.
    return *parse_size(FIXED_MODES[0], ANY_SIDE);
}

std::string DisplayModes::describe() const {
    if (every_size) return "any size";
    std::string text;
    for (const auto& [width, height] : listed)
        text += (text.empty() ? "" : ", ") + std::to_string(width) + "x" + std::to_string(height);
    return text.empty() ? "none" : text;
}
