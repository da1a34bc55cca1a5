/*
 * Pure helpers for the speaker shot: the model path, the jolt's amplitude, direction and resulting
 * matrix, the framing eyes and the camera index clamp.
 */
#include "scenes/scene_speakerwobble/wobble.h"

#include <cmath>

#include "util/error/error.h"

std::string speakerwobble_model_file(int index) {
    if (index == SPEAKERWOBBLE_MODEL_INDEX)
        return "data/common/models/Tarvolin Sound System/Tarvolin Sound System.dae";
    // Any index other than SPEAKERWOBBLE_MODEL_INDEX reports a fatal error.
    report_fatal_error("Undefined SpeakerWobble scene!");
}

std::optional<float> speakerwobble_jolt_amplitude(float beat) {
    if (beat > SPEAKERWOBBLE_LAST_PULSE_BEAT) return std::nullopt;
    const float third = 0.33333334f;
    // p falls from 1/3 to 0 across each third of a beat, so twice its cube peaks at 2/27 right
    // after each pulse. At beat 0.1, p = 0.2333 and the amplitude is about 0.0254.
    const float p = third - std::fmod(beat, third);
    return p * p * p * 2.0f;
}

Vector speakerwobble_jolt_direction(float z, float angle) {
    // A ring radius of sqrt(1 - z²) gives the returned direction length 1.
    const float ring = std::sqrt(1.0f - z * z);
    return {std::cos(angle) * ring, std::sin(angle) * ring, z, 1.0f};
}

Matrix speakerwobble_jolted_camera(const Matrix& base, const Vector& direction, float amplitude) {
    Matrix moved = base;
    moved.translate(direction.x * amplitude, direction.y * amplitude, direction.z * amplitude);
    return moved;
}

std::array<Vector, 3> speakerwobble_camera_eyes(const Vector& c, float s) {
    // The first eye sits diagonally, 0.825 s off the centre on each axis. The other two lie almost
    // on -y and +z, with tiny offsets so the view along z is not exactly parallel to the up vector
    // (0, 0, 1).
    const float d = s * 0.75f * 1.1f;
    return {Vector{c.x + d, c.y - d, c.z + d, 1.0f},
            Vector{c.x + 0.00001f, c.y - 1.1f * s, c.z + 0.00001f, 1.0f},
            Vector{c.x + 0.00001f, c.y + 0.00001f, c.z + 1.1f * s, 1.0f}};
}

unsigned speakerwobble_camera_index(unsigned wanted, size_t count) {
    // Without a camera "the last one" would wrap round to index 4294967295.
    fatal_assert(count > 0);
    // With wanted 3 and 3 cameras, this returns 2.
    return wanted < count ? wanted : unsigned(count) - 1;
}
