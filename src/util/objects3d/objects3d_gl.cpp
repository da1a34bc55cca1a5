// The scene operations that reach the GL: through the lights' shadow maps, the shader library and
// the materials' textures.
#include <map>

#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderlibrary.h"
#include "util/texture/texture.h"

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

void load_scene_textures(Objects3D& scene, const std::vector<std::string>& texture_files) {
    std::map<std::string, Texture*> loaded;
    for (const std::string& file : texture_files) {
        if (loaded.count(file) != 0) continue;
        auto texture = std::make_shared<Texture>();
        texture->load(file);  // a file it can't load ends the run with "Failed to load texture "
        loaded[file] = texture.get();
        scene.textures.push_back(std::move(texture));
    }
    for (const auto& material : scene.materials) {
        if (const auto found = loaded.find(material->diff_tex_fname); found != loaded.end())
            material->diffuse_texture = found->second;
        if (const auto found = loaded.find(material->glow_tex_fname); found != loaded.end())
            material->glow_texture = found->second;
    }
}
