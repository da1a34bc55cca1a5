#pragma once
// How a geom object's surface looks: colours for the fixed-function light model and shaders, and
// optional diffuse and glow textures.
#include <string>

#include "util/math/color.h"

class Texture;

// The presets of set_default, for objects a scene builds itself.
constexpr int MATERIAL_DEFAULT_COUNT = 6;

struct Material {
    // Preset n of 0..5 (red, green, blue, yellow, black, warm white): the four colours and the
    // shininess; names and textures are left alone. Any other number is fatal.
    void set_default(int n);

    std::string name = "dummy";  // material id, lower case
    std::string fx = "dummy";    // id of the effect it instantiates, lower case
    std::string diff_tex_fname;  // empty: no diffuse texture
    std::string glow_tex_fname;  // empty: no glow texture
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambient{0.1f, 0.1f, 0.1f, 1.0f};
    Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color specular{0.5f, 0.5f, 0.5f, 1.0f};
    Color color_offset{0.0f, 0.0f, 0.0f, 0.0f};  // added to each of the four colours when drawn
    float shininess = 20.0f;                     // specular exponent
    // Not owned: several materials share one texture, and scenes point materials at textures
    // they own themselves (render targets among them). Textures the loaders make are kept by the
    // scene (Objects3D::textures).
    Texture* diffuse_texture = nullptr;
    Texture* glow_texture = nullptr;
};
