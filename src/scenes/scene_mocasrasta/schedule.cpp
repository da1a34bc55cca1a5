/*
 * Maps a local beat and the frame counter to the picture's left edge and to each effect's texture
 * step; flame and smoke share step_after with different start beats and opposite parities, so no
 * frame advances both.
 */
#include "scenes/scene_mocasrasta/schedule.h"

namespace {

constexpr float OUT_OF_VIEW_X = -3.0f;
constexpr float SLIDE_START_BEAT = 3.5f;
constexpr float SLIDE_END_BEAT = 4.5f;

// Steps on frames of the given parity once `local_beat` is past `from`; no texture before.
TextureStep step_after(float local_beat, float from, std::uint8_t frame, int parity) {
    // Negated test: a NaN beat also gives Clear.
    if (!(local_beat > from)) return TextureStep::Clear;
    return frame % 2 == parity ? TextureStep::Advance : TextureStep::Keep;
}

}  // namespace

float picture_slide_x(float local_beat) {
    if (local_beat < SLIDE_START_BEAT) return OUT_OF_VIEW_X;
    if (local_beat < SLIDE_END_BEAT) return local_beat - SLIDE_END_BEAT;
    return 0.0f;
}

TextureStep flame_step(float local_beat, std::uint8_t frame) {
    return step_after(local_beat, FLAME_FROM_BEAT, frame, 0);
}

TextureStep smoke_step(float local_beat, std::uint8_t frame) {
    return step_after(local_beat, SMOKE_FROM_BEAT, frame, 1);
}
