/*
 * Sets up one camera, one shadowing light, three materials and three cylinder objects at init, and
 * instances them as fifteen nodes cycling through the colours. Each frame recomputes every node's
 * matrix from half the local time, moves camera and look-at together by the entry or exit shift,
 * renders the scene, then prints the caption with that alpha.
 */
#include "scenes/scene_rastabars/scene_rastabars.h"

#include <array>

#include "scenes/scene_rastabars/bars_motion.h"
#include "util/music/music.h"
#include "util/objects3d/prefabs.h"

namespace {

const char* const FONT = "data/common/fonts/dreadlox-rasta.ttf";
constexpr int FONT_SIZE = 128;
constexpr int BAR_COUNT = 15;
// Red, yellow, green.
constexpr std::array<int, 3> BAR_PRESETS = {0, 3, 1};
constexpr float CAPTION_SHADOW_OFFSET = 3.0f;
constexpr float CAPTION_COLOR[3] = {1.0f, 1.0f, 1.0f};
constexpr float CAPTION_SHADOW_COLOR[3] = {0.5f, 0.5f, 0.5f};

}  // namespace

void RastaBars::init() {
    radius = 1.0f;
    length = 150.0f;
    segments = 10;
    text = std::make_unique<Text>(FONT, FONT_SIZE);
    scene.set_shaders(*shader_library);

    scene.cameras.push_back(std::make_unique<Camera>());
    Camera& camera = *scene.cameras.back();
    camera.set_range(100.0f);
    camera.look_at(0, 0, -50, 0, 0, 0, 0, 1, 0);
    scene.set_current_camera(0);

    scene.lights.push_back(std::make_unique<Light>());
    Light& light = *scene.lights.back();
    light.set_position(3, 3, -50);
    light.set_attenuation_towards(Vector{10, 10, 10, 1});
    light.set_shadow_range_from_size(150.0f);

    for (int preset : BAR_PRESETS) {
        auto material = std::make_unique<Material>();
        material->set_default(preset);
        materials.push_back(material.release());
    }
    for (Material* material : materials) {
        // Each colour has a mesh of its own; the scene owns both from here on.
        Mesh* mesh = create_cylinder(radius, length, unsigned(segments), false).release();
        objects.push_back(scene.create_object(mesh, material));
    }
    for (int i = 0; i < BAR_COUNT; ++i)
        nodes.push_back(scene.add_object(objects[size_t(i) % objects.size()]));
}

void RastaBars::reshape(int width, int height) {
    Scene::reshape(width, height);
    text->Reshape(width, height);
    scene.set_viewport(width, height, aspect);
}

void RastaBars::render() {
    const float t = music->get_beat();
    const float h = local_time() / 2.0f;
    const float r5 = radius * 5.0f;
    // With radius 1 the reach is 100: the caption stays invisible until |shift| drops below 1, in
    // the last 0.4 beat of the entry.
    const BarsEntryExit e = bars_entry_exit(t, start_beat, end_beat, r5 * 20.0f);

    const int n = int(nodes.size());
    // Spread by i * 1.5 / n, the fifteen bars span 1.5 radians of phase, not a full turn.
    for (int i = 0; i < n; ++i) nodes[size_t(i)]->matrix = bar_matrix(i, n, h, r5);
    scene.cameras[0]->look_at(0, e.shift, -50, 0, e.shift, 0, 0, 1, 0);
    scene.render(true);

    text->set_gl_state();
    // Caption origin at a tenth of the width and 1 / 1.3, about 77 %, of the height.
    glTranslatef(float(viewport_width) / 10.0f, float(viewport_height) / 1.3f, 0);
    text->print(false, CAPTION_SHADOW_OFFSET, CAPTION_COLOR, CAPTION_SHADOW_COLOR, e.alpha, "Rasta bars!");
}
