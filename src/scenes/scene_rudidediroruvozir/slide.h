#pragma once
// Where the composed flag picture stands as it slides across the screen from right to left.

// Left edge of the composed picture, in viewport widths, at `local_beat` beats into the scene: it
// starts right of the viewport at 1.4, moves left by 1/24 of the width per beat, holds at 0.3875
// from beat 24.3 to 27.3 and at 0.0875 from 34.5 to 37. A function of the beat alone, so a show
// started (or captured) from any point finds the picture where playing from the start leaves it.
float slide_x(float local_beat);
