#include "effects/overlay_math.h"

namespace Effects {

std::optional<float> blink_alpha(const std::vector<float>& times, float attack, float release, float t) {
    for (const float moment : times) {
        if (t < moment - attack || t > moment + release) continue;
        if (t == moment) return 1.0f;
        if (t < moment) return (t - (moment - attack)) / attack;
        return (moment + release - t) / release;
    }
    return std::nullopt;
}

std::optional<float> fade_amount(float start_time, float end_time, float t) {
    if (t < start_time) return std::nullopt;
    // From end_time on the fade is complete; testing this first also keeps a fade of zero length
    // (start_time == end_time) from dividing zero by zero.
    if (t >= end_time) return 1.0f;
    return 1.0f - (end_time - t) / (end_time - start_time);
}

Rgba mix_color(const Rgba& from, const Rgba& to, float f) {
    Rgba mixed{};
    for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = (1 - f) * from[i] + f * to[i];
    return mixed;
}

}  // namespace Effects
