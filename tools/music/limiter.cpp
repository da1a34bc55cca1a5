#include "limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "dsp.h"

namespace {

// The smallest value of each window of `width` samples ending at each index (a running minimum
// kept in a monotonic queue).
std::vector<float> running_minimum(const std::vector<float>& values, size_t width) {
    std::vector<float> minimum(values.size());
    std::deque<size_t> candidates;
    for (size_t i = 0; i < values.size(); ++i) {
        while (!candidates.empty() && values[candidates.back()] >= values[i]) candidates.pop_back();
        candidates.push_back(i);
        if (candidates.front() + width <= i) candidates.pop_front();
        minimum[i] = values[candidates.front()];
    }
    return minimum;
}

}  // namespace

float limit(StereoBuffer& audio, const LimiterSettings& settings) {
    const size_t frames = audio.frames();
    const size_t lookahead = std::max<size_t>(1, seconds_to_frames(settings.lookahead_seconds));
    // Gain each sample needs, padded with unity for the look-ahead tail.
    std::vector<float> needed(frames + lookahead, 1.0f);
    for (size_t i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(audio.left[i]), std::fabs(audio.right[i]));
        if (peak > settings.ceiling) needed[i] = settings.ceiling / peak;
    }
    // Held over the look-ahead window (so the gain is down when the peak arrives), released
    // slowly, then averaged over the window: the average is never above the smallest gain
    // needed inside it, so no peak gets through, and the steps become ramps.
    std::vector<float> held = running_minimum(needed, lookahead);
    const float release = smoothing_coefficient(settings.release_seconds);
    float gain = 1.0f;
    for (float& value : held) {
        gain = value < gain ? value : gain + release * (value - gain);
        value = gain;
    }
    double window_sum = 0.0;
    float smallest = 1.0f;
    for (size_t i = 0; i < held.size(); ++i) {
        window_sum += held[i];
        if (i >= lookahead) window_sum -= held[i - lookahead];
        // Every gain in the window [i - lookahead + 1, i] is held at or below what frame
        // i - lookahead + 1 needs, so their average limits that frame.
        if (i + 1 < lookahead) continue;
        const size_t frame = i + 1 - lookahead;
        if (frame >= frames) break;
        const float smoothed = std::min(1.0f, float(window_sum / double(lookahead)));
        smallest = std::min(smallest, smoothed);
        audio.left[frame] *= smoothed;
        audio.right[frame] *= smoothed;
    }
    return smallest;
}
