#pragma once
// The smoking picture's timing: where the picture stands as it slides in, and on which frames
// the flame and the smoke column take a step. The two 512x512 simulations advance on alternate
// frames, the flame on even ones from local beat 8, the smoke on odd ones from local beat 16.
#include <cstdint>

constexpr float FLAME_FROM_BEAT = 8.0f;
constexpr float SMOKE_FROM_BEAT = 16.0f;

// Left edge of the picture, in viewport widths, at `local_beat`: -3 (far out to the left) until
// 3.5, then lt - 4.5, which brings its right edge (half a width further) into view at 4 and its
// left edge to 0 at 4.5, where it stays.
float picture_slide_x(float local_beat);

// What a frame does with an effect's texture.
enum class TextureStep {
    Clear,    // none is drawn
    Advance,  // the effect takes a step; its new state is drawn
    Keep,     // the state of the last step is drawn again
};

// `frame` is the frame counter after this frame's increment.
TextureStep flame_step(float local_beat, std::uint8_t frame);
TextureStep smoke_step(float local_beat, std::uint8_t frame);
