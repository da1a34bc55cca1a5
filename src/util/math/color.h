#pragma once
// Colours of lights and materials.

// Red, green, blue and alpha, each 0 to 1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};
