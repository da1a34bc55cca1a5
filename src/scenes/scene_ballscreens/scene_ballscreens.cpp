#include "scenes/scene_ballscreens/scene_ballscreens.h"

#include <array>
#include <cmath>
#include <utility>

#include "util/music/music.h"
#include "util/objects3d/prefabs.h"
#include "util/shaderprogram/shaderlibrary.h"
#include "util/shaderprogram/shaderprogram.h"
#include "util/timer/pass_timing.h"

namespace {

const char* const BOTTOM_PICTURE = "data/ballscreens/mmbunn.png";
const char* const TOP_PICTURE = "data/ballscreens/mmtopp.png";
constexpr unsigned BALL_COUNT = 64;
constexpr unsigned SCREEN_COUNT = 12;
constexpr unsigned SCREEN_COLUMNS = 4;
constexpr int TARGET_SIZE = 512;
// Red, yellow, green, black, blue; the balls take the first four in turn.
constexpr std::array<int, 5> BALL_PRESETS = {0, 3, 1, 4, 2};
constexpr int SCREEN_PRESET = 5;
constexpr float DROP_BEATS = 16.0f;
constexpr float THROW_BEATS = 8.0f;
constexpr float SCREENS_FROM = 36.0f;
constexpr float BALLS_UNTIL = 32.0f;

void use_alpha_blending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

int BallScreens::last_drop_period = -1;
int BallScreens::last_throw_period = 0;

void BallScreens::init() {
    bottom_texture.load(BOTTOM_PICTURE, false, false);
    top_texture.load(TOP_PICTURE, false, false);
    for (Objects3D* scene : {&screens, &balls}) {
        scene->set_shaders(*shader_library);
        scene->cameras.push_back(std::make_unique<Camera>());
        scene->lights.push_back(std::make_unique<Light>());
    }
    for (int preset : BALL_PRESETS) {
        auto material = std::make_unique<Material>();
        material->set_default(preset);
        ball_materials.push_back(material.get());
        balls.materials.push_back(std::move(material));  // the scene keeps the unused one too
    }

    world = BallWorld{9.81f, 0.8f, 1.0f, 2000.0f};
    balls_per_side = 4;
    Mesh* sphere = create_icosahedron(world.radius, 2, false).release();
    for (unsigned i = 0; i < BALL_COUNT; ++i) {
        GeomObject* object = balls.create_object(sphere, ball_materials[i % 4]);
        ball_nodes.push_back(balls.add_object(object));
        state.positions.push_back(Vector{0, 0, 0, 1});
        state.velocities.push_back(Vector{0, 0, 0, 1});
        state.hit_flags.push_back(false);
    }
    reset_balls(-2.0f * world.gravity, world.gravity);

    floor_size = 2000.0f;
    world.floor_size = floor_size;
    blend = true;
    // A diffuse alpha below 0.99 makes the floor transparent and casts no shadow.
    auto floor = std::make_unique<Material>();
    floor->emission = Color{0, 0, 0, 0};
    floor->ambient = Color{0.001f, 0.0014f, 0.0018f, 0.3f};
    floor->diffuse = Color{0.3f, 0.42f, 0.54f, 0.3f};
    floor->specular = Color{0.5f, 0.5f, 0.5f, 0.3f};
    Mesh* plane = create_plane(floor_size, floor_size, false).release();
    balls.add_object(balls.create_object(plane, floor.release()));

    noise_texture = noise.get_texture();

    screens.shadow_cull_front = false;
    screen_width = 12.0f;
    screen_height = 9.0f;
    // Inside out: its normals point down, at the camera below.
    Mesh* screen = create_plane(screen_width, screen_height, true).release();
    deferred_pictures.resize(SCREEN_COUNT);
    for (unsigned i = 0; i < SCREEN_COUNT; ++i) {
        screen_targets.push_back(std::make_unique<FBO>(TARGET_SIZE, TARGET_SIZE, 1));
        // Nobody reads a screen's depth once its picture is drawn: one buffer serves all twelve.
        screen_targets.back()->share_depth_buffer(screen_depth);
        auto material = std::make_unique<Material>();
        material->set_default(SCREEN_PRESET);
        material->diffuse_texture = noise_texture;
        screen_materials.push_back(material.get());
        GeomObject* object = screens.create_object(screen, material.release());
        object->textured = true;
        screen_nodes.push_back(screens.add_object(object));
    }
}

void BallScreens::reshape(int width, int height) {
    Scene::reshape(width, height);
    balls.set_viewport(width, height, aspect);
    screens.set_viewport(width, height, aspect);
    for (auto& target : screen_targets) target->resize(width, height);
}

bool BallScreens::clears_window(float t) const {
    // render reads the music's beat again, a little later when the show plays: a quarter of a
    // beat's margin keeps a frame that no longer clears from losing what came before it.
    constexpr float MARGIN = 0.25f;
    const float lt = t - start_beat;
    return lt >= 0.0f && lt < BALLS_UNTIL - MARGIN;
}

void BallScreens::reset_balls(float vy, float lift) { ::reset_balls(state, vy, lift); }

void BallScreens::update_balls() {
    ::update_balls(state, music->get_beat_step(), world);
    place_balls(state.positions);
}

void BallScreens::place_balls(const std::vector<Vector>& positions) {
    for (size_t i = 0; i < ball_nodes.size(); ++i)
        ball_nodes[i]->matrix = Matrix::translation(positions[i].x, positions[i].y, positions[i].z);
}

void BallScreens::draw_balls(bool into_target, float t) {
    const float l = t / 4.0f;
    balls.set_current_camera(0);
    Camera& camera = *balls.cameras[0];
    Light& light = *balls.lights[0];
    camera.set_range(100.0f);
    if (into_target) {
        camera.look_at(std::sin(l) * 25.0f, (std::sin(l) * 0.5f + 1.0f) * 25.0f, std::cos(l) * 25.0f, 0, 0, 0,
                       0, 1, 0);
        light.set_position(std::sin(t / 3.0f) * 10.0f, 15.0f, std::cos(t / 3.0f) * 10.0f);
    } else {
        camera.look_at(74.0f, 24.5f, -5.0f, -57.0f, 0.0f, 40.5f, 0, 1, 0);
        light.set_position(std::sin(t / 3.0f) * 20.0f, 15.0f, std::cos(t / 3.0f) * 20.0f);
    }
    light.set_shadow_range_from_size(100.0f);
    light.set_attenuation_towards(Vector{10, 10, 10, 1});

    use_alpha_blending();
    // The mirror image below the floor first, without shadows; then the heap and the
    // transparent floor over it.
    const Matrix view = camera.get_matrix();
    camera.set_matrix(view * Matrix::scaling(1, -1, 1));
    {
        pass_timing::Scope timed("mirror image");
        balls.render(false);
    }
    camera.set_matrix(view);
    pass_timing::Scope timed("heap");
    balls.render(true);
}

void BallScreens::draw_screens() {
    const float h = local_time() / 2.0f;
    screens.set_current_camera(0);
    Camera& camera = *screens.cameras[0];
    camera.set_range(100.0f);
    camera.look_at(std::sin(h), -25.0f, std::cos(h), 0, 0, 0, 0, 0, 1);
    camera.set_yfov(60.0f);
    Light& light = *screens.lights[0];
    light.set_position(3.0f, -25.0f, 3.0f);
    light.set_shadow_range_from_size(50.0f);
    light.set_attenuation_range(500.0f);

    const float step_x = screen_width + 1.0f, step_z = screen_height + 1.0f;
    const float half_x = step_x * float(SCREEN_COLUMNS - 1) / 2.0f;
    const float half_z = step_z * float(SCREEN_COUNT / SCREEN_COLUMNS - 1) / 2.0f;
    for (unsigned i = 0; i < screen_nodes.size(); ++i)
        screen_nodes[i]->matrix = Matrix::translation(float(i % SCREEN_COLUMNS) * step_x - half_x, 0.0f,
                                                      float(i / SCREEN_COLUMNS) * step_z - half_z);
    use_alpha_blending();
    screens.render(true);
}

void BallScreens::render() {
    const float lt = local_time();
    if (lt < BALLS_UNTIL) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        step_at(lt, true);
        draw_balls(false, local_time());

        glClear(GL_DEPTH_BUFFER_BIT);
        shader_library->get("nolight_tex")->bind();
        use_alpha_blending();
        top_texture.draw(0.5f, 0.3f, 0.5f, 0.7f);
        return;
    }
    if (lt < SCREENS_FROM) return;

    draw_deferred_pictures();
    step_at(lt, true);
    pass_timing::Scope timed("wall");
    draw_screens();
}

void BallScreens::step() { step_at(local_time(), false); }

void BallScreens::step_at(float lt, bool drawing) {
    if (lt < BALLS_UNTIL) {
        const int period = int(lt / DROP_BEATS);
        if (period != last_drop_period) {
            reset_balls(-2.0f * world.gravity, world.gravity);
            last_drop_period = period;
        }
        update_balls();
        return;
    }
    if (lt < SCREENS_FROM) return;

    const int period = int(lt / THROW_BEATS);
    if (period != last_throw_period) {
        reset_balls(2.0f * world.gravity, 0.0f);
        last_throw_period = period;
    }
    const unsigned c = refreshed_screen(lt);
    update_balls();
    if (drawing)
        draw_screen_picture(c, local_time());
    else
        deferred_pictures[c] = DeferredPicture{lt, state.positions};
    screen_materials[c]->diffuse_texture = screen_targets[c]->get_texture(0);
    // The noise reseeds the show's generator from the beat: the next throw's directions follow
    // from it. Its picture is drawn afresh in every frame that shows it.
    pass_timing::Scope timed("noise");
    if (drawing)
        noise.render_to_texture(music->get_beat());
    else
        Effects::Noise::advance_random_numbers(music->get_beat());
}

void BallScreens::draw_screen_picture(unsigned screen, float t) {
    pass_timing::Scope timed("refreshed screen");
    screen_targets[screen]->bind(true);
    draw_balls(true, t);
    screen_targets[screen]->unbind();
}

void BallScreens::draw_deferred_pictures() {
    for (unsigned c = 0; c < deferred_pictures.size(); ++c) {
        if (!deferred_pictures[c]) continue;
        place_balls(deferred_pictures[c]->positions);
        draw_screen_picture(c, deferred_pictures[c]->local_beat);
        deferred_pictures[c].reset();
        // Each picture starts from the state a frame's render starts from, as it would have
        // in its own frame: the heap's pass leaves face culling on, which would cull the next
        // picture's mirror image from the inside.
        apply_default_gl_state();
    }
}
