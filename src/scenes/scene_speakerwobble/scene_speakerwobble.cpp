/*
 * Sets up the sound-system shot. init loads the model and assigns shaders, then adds three cameras
 * framed on its bounds and a default light if the model has none. It hides two nodes and keeps
 * only the second light. Each step clamps the camera index and updates the animation to the
 * music's seconds. The first step captures the camera's transform as the base, and every later
 * jolt offsets from it by a random direction scaled by the beat's pulse. render calls step itself
 * before drawing.
 */
#include "scenes/scene_speakerwobble/scene_speakerwobble.h"

#include <GL/glew.h>

#include <cmath>
#include <memory>
#include <utility>

#include "scenes/scene_speakerwobble/wobble.h"
#include "util/camera/camera.h"
#include "util/error/error.h"
#include "util/light/light.h"
#include "util/math/random.h"
#include "util/music/music.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

// The programs of the first seven slots; the mirror, glow and blur slots stay empty.
constexpr int SHADED_SLOT_COUNT = 7;
const char* const HIDDEN_NODES[] = {"big_screen_poles", "canvas"};
constexpr float PI = 3.14159265f;

}  // namespace

void SpeakerWobble::init() {
    lighting = true;
    blend = true;
    shadows_enabled = true;
    // Index 3 is the fourth camera in the list: the model's own cameras come first and the three
    // framing ones are appended. With fewer cameras, speakerwobble_camera_index clamps it to the
    // last one.
    camera_index = 3;

    scene.load(speakerwobble_model_file(SPEAKERWOBBLE_MODEL_INDEX));
    // Slots 0 to 6 take their programs from OBJ_SHADER_PROGRAMS in order.
    for (int type = 0; type < SHADED_SLOT_COUNT; ++type)
        scene.set_shader(type, shader_library->get(OBJ_SHADER_PROGRAMS[size_t(type)]));
    scene.shadow_cull_front = false;
    scene.set_looping(true);

    // The bounds are taken before any camera or light is added; they place the framing cameras,
    // set their range and position the default light.
    const BoundingBox box = scene.get_bounding_box(std::nullopt, true);
    bounds_min = box.min;
    bounds_max = box.max;
    bounds_center = scene.get_center(std::nullopt, true);
    bounds_size = scene.get_size(std::nullopt);

    add_framing_cameras();
    add_default_light_if_none();
    scene.set_shadows(shadows_enabled);
    for (const char* node : HIDDEN_NODES) scene.set_node_visible(node, false);
    keep_only_the_second_light();
}

void SpeakerWobble::add_framing_cameras() {
    const Vector& c = bounds_center;
    for (const Vector& eye : speakerwobble_camera_eyes(c, bounds_size)) {
        auto camera = std::make_unique<Camera>();
        camera->look_at(eye.x, eye.y, eye.z, c.x, c.y, c.z, 0, 0, 1);
        // The range is 1.1 times the box's diagonal.
        camera->set_range(1.1f * bounds_size);
        scene.cameras.push_back(std::move(camera));
    }
}

void SpeakerWobble::add_default_light_if_none() {
    if (!scene.lights.empty()) return;
    const float s = bounds_size;
    auto light = std::make_unique<Light>();
    light->set_name("Default light 1");
    light->set_ambient(Color{0.002f, 0.002f, 0.002f, 1.0f});
    light->set_diffuse(Color{1.0f, 1.0f, 1.0f, 1.0f});
    light->set_specular(Color{1.0f, 1.0f, 1.0f, 1.0f});
    // This position is measured from the world origin, not from the box's centre.
    light->set_position(s, -s, s);
    light->set_shadow_range_from_size(s);
    light->set_attenuation_towards(bounds_center);
    scene.lights.push_back(std::move(light));
}

// The shot is lit by the model's second light alone. A model with fewer lights keeps the one it
// has (the default light when it had none) rather than reading past the list.
void SpeakerWobble::keep_only_the_second_light() {
    if (scene.lights.size() < 2) return;
    // The light is moved out before clear(), because clear() destroys every light still held in
    // the list.
    std::unique_ptr<Light> second = std::move(scene.lights[1]);
    scene.lights.clear();
    scene.lights.push_back(std::move(second));
}

void SpeakerWobble::reshape(int width, int height) {
    Scene::reshape(width, height);
    // The model's viewport is updated on every resize, including the aspect.
    scene.set_viewport(width, height, aspect);
}

void SpeakerWobble::render() {
    // Alpha blending is set here on every frame, before step and render.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    step();
    scene.render(shadows_enabled);
}

void SpeakerWobble::step() {
    camera_index = speakerwobble_camera_index(camera_index, scene.cameras.size());
    scene.set_current_camera(int(camera_index));
    scene.update(music->get_seconds(), false);
    // The base is taken after this frame's update, from the camera just selected.
    if (!base_camera_captured) {
        base_camera_transform = scene.cameras[camera_index]->get_matrix();
        base_camera_captured = true;
    }
    jolt_camera(music->get_beat());
}

void SpeakerWobble::jolt_camera(float beat) {
    const auto amplitude = speakerwobble_jolt_amplitude(beat);
    if (!amplitude) return;  // past the last pulse the camera stays where it was left
    // A uniform z together with a uniform angle gives a direction spread evenly over the unit
    // sphere.
    const float z = random_between(-1.0f, 1.0f);
    const float angle = random_between(-PI, PI);
    const Vector direction = speakerwobble_jolt_direction(z, angle);
    // Each jolt is built from the base, not from the last jolted matrix, so the offsets never add
    // up.
    scene.cameras[camera_index]->set_matrix(
        speakerwobble_jolted_camera(base_camera_transform, direction, *amplitude));
}
