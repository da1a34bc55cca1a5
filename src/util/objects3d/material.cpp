#include "util/objects3d/material.h"

#include "util/error/error.h"

namespace {

struct MaterialPreset {
    Color ambient, diffuse;
};

// Ambient is about half the diffuse colour, so that unlit sides keep the hue.
constexpr MaterialPreset PRESETS[MATERIAL_DEFAULT_COUNT] = {
    {{0.34f, 0.06f, 0.06f, 1.0f}, {0.67f, 0.12f, 0.12f, 1.0f}},  // red
    {{0.0f, 0.37f, 0.09f, 1.0f}, {0.0f, 0.75f, 0.18f, 1.0f}},    // green
    {{0.0f, 0.23f, 0.31f, 1.0f}, {0.0f, 0.45f, 0.63f, 1.0f}},    // blue
    {{0.47f, 0.37f, 0.09f, 1.0f}, {0.94f, 0.75f, 0.18f, 1.0f}},  // yellow
    {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},        // black
    {{0.5f, 0.47f, 0.44f, 1.0f}, {0.99f, 0.95f, 0.9f, 1.0f}},    // warm white
};

constexpr float PRESET_SHININESS = 12.5f;

}  // namespace

void Material::set_default(int n) {
    if (n < 0 || n >= MATERIAL_DEFAULT_COUNT)
        report_fatal_error("Material default " << n << " out of range!");
    shininess = PRESET_SHININESS;
    emission = {0.0f, 0.0f, 0.0f, 1.0f};
    specular = {0.5f, 0.5f, 0.5f, 1.0f};
    ambient = PRESETS[n].ambient;
    diffuse = PRESETS[n].diffuse;
}
