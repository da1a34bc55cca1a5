/*
 * Picks the shader slot for a draw pass. Each pass but the depth pass has a textured and an
 * untextured slot, the depth pass one slot for both, and any other mode gives -1.
 */
#include "util/objects3d/draw_modes.h"

#include "util/objects3d/objects3d.h"

int draw_mode_shader(int mode, bool textured) {
    switch (mode) {
    case OBJ_DRAW_NORMAL:
        return textured ? OBJ_SHADER_TEXTURE : OBJ_SHADER_NOTEX;
    case OBJ_DRAW_SHADOW_AMBIENT:
        return textured ? OBJ_SHADER_SHADOW_AMBIENT_TEX : OBJ_SHADER_SHADOW_AMBIENT;
    case OBJ_DRAW_SHADOW_DEPTH:
        return OBJ_SHADER_SHADOW_DEPTHWRITE;
    case OBJ_DRAW_SHADOW_LIGHTING:
        return textured ? OBJ_SHADER_SHADOW_LIGHTING_TEX : OBJ_SHADER_SHADOW_LIGHTING;
    case OBJ_DRAW_GLOW:
        return textured ? OBJ_SHADER_NOLIGHT_TEX : OBJ_SHADER_NOLIGHT;
    default:
        return -1;
    }
}
