#pragma once
// The passes an Objects3D is drawn in and what each pass draws with: which shader slot, and
// whether an object takes part. Plain rules, no GL, so that they are checked without a display.
#include "util/math/matrix.h"
#include "util/math/vector.h"
#include "util/objects3d/material.h"

// Draw modes, handed down the node tree.
constexpr int OBJ_DRAW_NORMAL = 0;           // every light at once, no shadows
constexpr int OBJ_DRAW_SHADOW_AMBIENT = 1;   // the ambient light under the shadowed lights
constexpr int OBJ_DRAW_SHADOW_DEPTH = 2;     // depth into one face of a light's cube map
constexpr int OBJ_DRAW_SHADOW_LIGHTING = 3;  // one light's contribution, tested against its map
constexpr int OBJ_DRAW_GLOW = 4;             // unlit emission into the glow target
constexpr int OBJ_DRAW_MODE_COUNT = 5;

// Below this diffuse alpha an object is transparent: it writes no depth and casts no shadow.
constexpr float OBJ_TRANSPARENT_ALPHA = 0.99f;

inline bool is_transparent(const Material& material) { return material.diffuse.a < OBJ_TRANSPARENT_ALPHA; }

// The shader slot (OBJ_SHADER_*) that draws an object in `mode`; -1 for a mode outside 0..4.
int draw_mode_shader(int mode, bool textured);
