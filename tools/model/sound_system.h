#pragma once
// The sound system on its stage: two speaker stacks with pumping cones, an amplifier rack, a
// mixing desk under a lamp swinging from a truss, a flag waving from a pole, the poles and canvas
// of a big screen, three cameras and two point lights. Z is up; the audience stands towards -y.
#include "collada_document.h"

namespace model {

// Beats per minute the animation keeps time with, and its loop in beats.
inline constexpr double SOUND_SYSTEM_TEMPO = 145.0;
inline constexpr int SOUND_SYSTEM_LOOP_BEATS = 4;

Document build_sound_system();

}  // namespace model
