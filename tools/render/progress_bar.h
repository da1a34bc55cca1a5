#pragma once
// The capture runner's progress line: a bar, frames done of the total, the rate and the time left.
#include <string>

// One line, no line end, at most `columns` characters: "[####----] 120/3180 frames  23.4 fps
// 2:11 left". The rate is what the elapsed time gives; before the first frame it is not known.
std::string progress_line(int done, int total, double elapsed_seconds, int columns);
