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

bool box_outside_view(const Matrix& clip, const Vector& low, const Vector& high) {
    unsigned outside_all = 0x3f;  // one bit per plane: -x, +x, -y, +y, -z, +z
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                            corner & 4 ? high.z : low.z};
        float c[4];
        for (int row = 0; row < 4; ++row)
            c[row] = clip[row] * p[0] + clip[4 + row] * p[1] + clip[8 + row] * p[2] + clip[12 + row];
        const float w = c[3];
        unsigned outside = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (c[axis] < -w) outside |= 1u << (2 * axis);
            if (c[axis] > w) outside |= 2u << (2 * axis);
        }
        outside_all &= outside;
        if (outside_all == 0) return false;
    }
    return true;
}
