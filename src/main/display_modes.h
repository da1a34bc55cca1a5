#pragma once
// The fullscreen modes a display offers, and the mode a show started without the launcher takes.
#include <string>
#include <utility>
#include <vector>

struct DisplayModes {
    std::vector<std::pair<int, int>> listed;  // largest first, as the display reports them
    bool every_size = false;                  // the display takes any size

    bool offers(int width, int height) const;
    // The mode the launcher preselects when no mode was chosen before: the largest listed one, or
    // the first of the fixed list when any size goes.
    std::pair<int, int> preselected() const;
    // "1920x1080, 1280x720" for a message.
    std::string describe() const;
};
