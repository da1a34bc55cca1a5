#pragma once
// Conversion of float samples to 16-bit, the same rounding (to nearest) and saturation as the
// Vorbis reference decoder's 16-bit output.
#include <cmath>
#include <cstdint>

namespace platform::audio {

inline int16_t float_to_s16(float sample) {
    const float scaled = sample * 32768.0f;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    if (!(scaled == scaled)) return 0;  // NaN from a damaged stream
    return int16_t(std::lrintf(scaled));
}

}  // namespace platform::audio
