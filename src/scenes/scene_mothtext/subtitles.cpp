/*
 * Converts music seconds to the phrases' clock and finds the phrase active then by a linear scan.
 */
#include "scenes/scene_mothtext/subtitles.h"

#include "util/music/voice_phrases.h"

float subtitle_clock(float music_seconds) { return music_seconds - VOICE_PHRASE_DELAY_SECONDS; }

std::optional<std::size_t> subtitle_at(const std::vector<float>& start_times,
                                       const std::vector<float>& durations, float now) {
    // Bounded by the shorter list; overlaps go to the earlier entry.
    for (std::size_t k = 0; k < start_times.size() && k < durations.size(); ++k)
        if (start_times[k] <= now && start_times[k] + durations[k] > now) return k;
    return std::nullopt;
}
