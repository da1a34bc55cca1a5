#pragma once
// Which subtitle to show: the lines follow the spoken phrases of the sound track, timed in seconds
// of the phrases' own clock (music seconds less the delay with which the track speaks them).
#include <cstddef>
#include <optional>
#include <vector>

// The phrases' clock at `music_seconds` into the track.
float subtitle_clock(float music_seconds);

// The first entry k with start_times[k] <= now < start_times[k] + durations[k], or none. The two
// lists are parallel.
std::optional<std::size_t> subtitle_at(const std::vector<float>& start_times,
                                       const std::vector<float>& durations, float now);
