// The scene operations that reach the GL: through the lights' shadow maps and the shader library.
#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderlibrary.h"

void Objects3D::set_viewport(int width, int height, float aspect_ratio) {
    viewport_width = width;
    viewport_height = height;
    aspect = aspect_ratio;
    for (Objects3D* scene : attached_scenes) scene->set_viewport(width, height, aspect_ratio);
    for (const auto& light : lights) light->set_shadow_viewport(width, height);
}

void Objects3D::set_shadows(bool on) {
    for (const auto& light : lights) light->set_shadows(on);
}

void Objects3D::set_shaders(const ShaderLibrary& library) {
    for (int type = 0; type < OBJ_SHADER_COUNT; ++type)
        set_shader(type, library.get(OBJ_SHADER_PROGRAMS[type]));
}
