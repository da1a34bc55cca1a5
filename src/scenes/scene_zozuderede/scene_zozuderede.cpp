/*
 * Builds a grid of cubes whose positions, velocities and nodes sit in three parallel vectors
 * indexed by r * columns + c. step reads the drum notes, bounces the grid and integrates every
 * cube; render calls step, then places the camera and light and draws. Positions and velocities
 * carry over from frame to frame.
 */
#include "scenes/scene_zozuderede/scene_zozuderede.h"

#include <array>
#include <cmath>
#include <utility>

#include "scenes/scene_zozuderede/hops.h"
#include "util/error/error.h"
#include "util/music/music.h"
#include "util/objects3d/prefabs.h"

namespace {

const char* const DRUM_TRACK = "Skullsnaps";
const char* const CUBE_PICTURE = "data/rastafield/pot.png";
constexpr float NOTE_LOOKAHEAD = 0.3f;
// Green, yellow, red, black, blue; only the first three are used, three rows each.
constexpr std::array<int, 5> CUBE_PRESETS = {1, 3, 0, 4, 2};
constexpr float CUBE_SIZE = 2.0f;
constexpr float CELL = 2.5f;
constexpr float FADE_BEATS = 2.0f;

}  // namespace

void ZozudErede::init() {
    // Fades from transparent to opaque black between end_beat - 2 and end_beat.
    fader = std::make_unique<Effects::Fader>(end_beat - FADE_BEATS, end_beat, Effects::Rgba{0, 0, 0, 0},
                                             Effects::Rgba{0, 0, 0, 1});
    scene.set_shaders(*shader_library);
    scene.cameras.push_back(std::make_unique<Camera>());
    scene.lights.push_back(std::make_unique<Light>());

    texture.load(CUBE_PICTURE, true, true);
    for (int preset : CUBE_PRESETS) {
        auto material = std::make_unique<Material>();
        material->set_default(preset);
        material->diffuse_texture = &texture;
        // The scene keeps all five, the two it never draws with as well.
        materials.push_back(material.get());
        scene.materials.push_back(std::move(material));
    }

    // These repeat the header defaults; columns and rows must be set before the loop below, which
    // sizes the grid from them.
    gravity = 50.0f;
    damping = 0.5f;
    floor_height = 1.0f;
    columns = 16;
    rows = 9;
    // One mesh is shared by every cube object.
    Mesh* cube = create_cube(CUBE_SIZE, false).release();
    // Grid centring: x0 = 15 * 2.5 / 2 = 18.75 and z0 = 8 * 2.5 / 2 = 10, so x runs from -18.75 to
    // 18.75.
    const float x0 = float(columns - 1) * CELL / 2.0f, z0 = float(rows - 1) * CELL / 2.0f;
    for (unsigned i = 0; i < columns * rows; ++i) {
        const unsigned c = i % columns, r = i / columns;
        // Rows 0–2 take the first material, rows 3–5 the second and rows 6–8 the third.
        GeomObject* object = scene.create_object(cube, materials[(r / 3) % 3]);
        const float x = float(c) * CELL - x0, z = float(r) * CELL - z0;
        Node* node = scene.add_object(object);
        node->matrix.translate(x, 0, z);
        positions.push_back(Vector{x, 0, z, 1});
        // Every cube starts at y = 0, below floor_height. With dt at most 0.1, the first step
        // always counts as a floor touch.
        velocities.push_back(Vector{0, gravity / 4.0f, 0, 1});
        nodes.push_back(node);
    }
}

void ZozudErede::reshape(int width, int height) {
    Scene::reshape(width, height);
    scene.set_viewport(width, height, aspect);
}

void ZozudErede::bounce(unsigned bounce_x, unsigned bounce_y) {
    // For 16 x 9, bounce_centre gives columns 4 or 12 and row 4.
    fatal_assert(bounce_x < columns);
    fatal_assert(bounce_y < rows);
    // Only y is replaced, even for cubes in mid-air. The second and fourth notes share a centre,
    // so they set the same speeds.
    for (size_t i = 0; i < velocities.size(); ++i)
        velocities[i].y =
            bounce_speed(unsigned(i) % columns, unsigned(i) / columns, bounce_x, bounce_y, gravity);
}

void ZozudErede::step() {
    const float dt = hop_step(music->get_beat_step());
    const std::vector<bool> notes = music->get_note_states(DRUM_TRACK, NOTE_LOOKAHEAD);
    for (size_t k = 0; k < notes.size(); ++k) {
        if (!notes[k]) continue;
        if (const auto centre = bounce_centre(k, columns, rows)) bounce(centre->first, centre->second);
    }
    const HopPhysics physics{gravity, floor_height, damping};
    for (size_t i = 0; i < positions.size(); ++i) {
        hop_cube(positions[i], velocities[i], dt, physics);
        // This replaces the matrix set in init with the integrated position.
        nodes[i]->matrix = Matrix::translation(positions[i].x, positions[i].y, positions[i].z);
    }
}

void ZozudErede::render() {
    step();
    // Drawn before the cubes: it darkens only what the scenes before this one drew.
    fader->render(music->get_beat());
    const float lt = local_time();
    const float shift = floor_entry_shift(music->get_beat(), start_beat, end_beat);

    scene.set_current_camera(0);
    Camera& camera = *scene.cameras[0];
    // The eye's z is cos + 25, not a product: it keeps its distance in z while it sways.
    camera.look_at(std::sin(lt / 8.0f) * 25.0f, (std::sin(lt / 4.0f) * 0.5f + 1.0f) * 25.0f,
                   std::cos(lt / 8.0f) + 25.0f, shift, 0, 0, 0, 1, 0);
    camera.set_range(100.0f);

    Light& light = *scene.lights[0];
    // The light circles at radius 20, at a height of 30.
    light.set_position(std::sin(lt / 3.0f) * 20.0f, 30.0f, std::cos(lt / 3.0f) * 20.0f);
    light.set_shadow_range_from_size(100.0f);
    light.set_attenuation_range(500.0f);

    scene.render(true);
}
