/*
 * Gives the composed picture's x as a piecewise function of the beat: a straight slide interrupted
 * by two holds. After each hold, the hold's length is subtracted from the beat so the slide
 * resumes from where it stopped.
 */
#include "scenes/scene_rudidediroruvozir/slide.h"

namespace {

constexpr float START_X = 1.4f;
constexpr float BEATS_PER_WIDTH = 24.0f;
constexpr float FIRST_HOLD_FROM = 24.3f;
constexpr float FIRST_HOLD_TO = 27.3f;
constexpr float SECOND_HOLD_FROM = 34.5f;
constexpr float SECOND_HOLD_TO = 37.0f;

float moved(float beats) { return START_X - beats / BEATS_PER_WIDTH; }

}  // namespace

float slide_x(float local_beat) {
    const float first_pause = FIRST_HOLD_TO - FIRST_HOLD_FROM;
    const float second_pause = SECOND_HOLD_TO - SECOND_HOLD_FROM;
    if (local_beat < FIRST_HOLD_FROM) return moved(local_beat);
    if (local_beat < FIRST_HOLD_TO) return moved(FIRST_HOLD_FROM);
    // At beat 30 this gives moved(27) = 1.4 - 1.125 = 0.275. At 27.3 it equals the held value, so
    // there is no jump.
    if (local_beat < SECOND_HOLD_FROM) return moved(local_beat - first_pause);
    if (local_beat < SECOND_HOLD_TO) return moved(SECOND_HOLD_FROM - first_pause);
    return moved(local_beat - first_pause - second_pause);
}
