#pragma once
// The base of every part of the show: a range of beats, the shared objects, the letterboxed
// viewport that keeps the picture at the show's aspect, and the GL defaults re-applied before the
// scene renders each frame.
#include <GL/glew.h>

#include <string>

class Music;
class ShaderLibrary;
class FBO;
class AsciiEngine;

class Scene {
public:
    virtual ~Scene() = default;

    virtual void init();
    virtual void render();
    virtual void deinit() {}
    virtual void reshape(int width, int height);
    // Advances what the scene carries from one frame to the next (positions, angles, the fire's
    // state, the random numbers it draws) and redraws the pictures it keeps in targets of its own,
    // drawing nothing to the window. render does the same as part of its frame; stepping instead
    // serves a frame nobody sees (wiped by a later scene, or before a capture's range). A scene
    // whose picture follows from the beat alone has nothing to step.
    virtual void step() {}
    // True when step changes what other scenes see (it draws from the shared random number
    // generator, or moves the score's note triggers): a replay steps such a scene all through its
    // range, also when the frames to show come after it. Other scenes step only for their own
    // later frames.
    virtual bool steps_shared_state() const { return false; }
    // True when the render of the frame at beat t starts by clearing the whole window, so that
    // nothing the scenes before it draw in that frame is seen.
    virtual bool clears_window(float t) const {
        (void)t;
        return false;
    }

    void set_time_range(float start, float end) {
        start_beat = start;
        end_beat = end;
    }
    void set_music(Music* m) { music = m; }
    void set_shader_library(ShaderLibrary* library) { shader_library = library; }
    void set_fbo(FBO* f) { fbo = f; }
    void set_ascii_engine(AsciiEngine* engine) { ascii_engine = engine; }
    void set_aspect(float a) { aspect = a; }

    bool is_active(float t) const { return start_beat <= t && t < end_beat; }
    // Beats since the scene's first beat: the clock of its animation.
    float local_time() const;
    void apply_default_gl_state();

    float start_beat = -10.0f;
    float end_beat = 5000.0f;
    Music* music = nullptr;
    ShaderLibrary* shader_library = nullptr;
    FBO* fbo = nullptr;
    AsciiEngine* ascii_engine = nullptr;
    float aspect = 16.0f / 9.0f;
    int window_width = 0, window_height = 0;
    int viewport_width = 0, viewport_height = 0;
    float near_plane = 1.0f;
    float far_plane = 2000.0f;

    // Defaults applied before every rendering; a scene changes them in its init.
    bool alpha_test = false;
    bool blend = false;
    bool color_material = true;
    bool cull_face = false;
    bool depth_test = true;
    bool light_enabled[8] = {true, false, false, false, false, false, false, false};
    bool lighting = false;
    bool multisample = true;
    bool normalize = true;
    bool texture_1d = false;
    bool texture_2d = false;
    bool texture_cube_map = false;
    float clear_depth = 1.0f;
    GLenum color_material_face = GL_FRONT_AND_BACK;
    GLenum color_material_mode = GL_AMBIENT_AND_DIFFUSE;
    GLenum depth_func = GL_LESS;
    GLenum shade_model = GL_SMOOTH;
};

// The scene's class name ("RastaField"), for benchmarks and construction reports.
std::string scene_class_name(const Scene& scene);
