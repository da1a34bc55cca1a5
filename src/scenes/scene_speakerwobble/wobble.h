#pragma once
// The sound-system shot's arithmetic: the model each viewer index shows, the three cameras that
// frame a model, and the camera's jolt three times a beat until the pulses stop. No GL.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "util/math/matrix.h"
#include "util/math/vector.h"

constexpr int SPEAKERWOBBLE_MODEL_INDEX = 40;
constexpr float SPEAKERWOBBLE_LAST_PULSE_BEAT = 181.5f;

// The model file of viewer table entry `index`; fatal "Undefined SpeakerWobble scene!" for an
// index without one.
std::string speakerwobble_model_file(int index);

// The jolt's size at `beat`: 2 p^3, p being what is left of the current third of a beat, so it
// starts at 2 (1/3)^3 on each third and dies away before the next. None after the last pulse:
// the camera then stays where the last one left it.
std::optional<float> speakerwobble_jolt_amplitude(float beat);

// The unit direction of two draws: height z in [-1, 1] and angle in [-pi, pi] around z.
Vector speakerwobble_jolt_direction(float z, float angle);

// The camera's base transform moved by `amplitude` along `direction` (M <- M * T).
Matrix speakerwobble_jolted_camera(const Matrix& base, const Vector& direction, float amplitude);

// The eyes of the three framing cameras of a model with box centre `c` and box diagonal `s`: a
// three-quarter view from the front right above, one from the front and one from above (the tiny
// offsets keep the view from lying exactly along an axis).
std::array<Vector, 3> speakerwobble_camera_eyes(const Vector& c, float s);

// The wanted camera, or the last of `count` when the list is shorter; no camera is fatal.
unsigned speakerwobble_camera_index(unsigned wanted, size_t count);
