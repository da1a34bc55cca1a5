/*
 * Holds what every scene shares: the clock of its animation in beats, the letterboxed viewport and
 * projection set on each reshape, and the GL state reset before each frame. apply_default_gl_state
 * first sets fixed values, then applies the scene's own fields, then unbinds textures, lights and
 * shaders. The reset runs in that order, so a scene's init only needs to change those fields, and
 * each frame starts from the same state.
 */
#include "scenes/scene.h"

#include <GL/glu.h>
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "util/error/error.h"
#include "util/math/letterbox.h"
#include "util/music/music.h"
#include "util/shaderprogram/shaderprogram.h"

// The base init and render only report a fatal location, so each scene must override whichever of
// them it needs.
void Scene::init() { report_fatal_location(); }

void Scene::render() { report_fatal_location(); }

// Beats since the scene's start: at beat 40 with start_beat 36 this gives 4.
float Scene::local_time() const { return music->get_beat() - start_beat; }

// The window size is kept as given; the viewport and scissor box both take the letterbox, so a
// scene that turns the scissor test on clears only its picture, not the bars.
void Scene::reshape(int width, int height) {
    window_width = width;
    window_height = height;
    const Letterbox box = letterbox(width, height, aspect);
    viewport_width = box.width;
    viewport_height = box.height;
    // The projection is reset first because gluPerspective multiplies onto the current matrix;
    // without the reset, each reshape would stack another perspective.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(box.x, box.y, box.width, box.height);
    glScissor(box.x, box.y, box.width, box.height);
    gluPerspective(45.0, aspect, near_plane, far_plane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

namespace {

void set_capability(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

constexpr int TEXTURE_UNITS_RESET = 6;

}  // namespace

void Scene::apply_default_gl_state() {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 0);
    glColor4f(1, 1, 1, 1);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Texture generation is switched off for all four coordinates, and the texture matrix is
    // reset, so no scene inherits another's texture transform.
    for (GLenum coordinate : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        glDisable(coordinate);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_SCISSOR_TEST);

    set_capability(GL_ALPHA_TEST, alpha_test);
    set_capability(GL_BLEND, blend);
    set_capability(GL_COLOR_MATERIAL, color_material);
    set_capability(GL_CULL_FACE, cull_face);
    set_capability(GL_DEPTH_TEST, depth_test);
    for (int i = 0; i < 8; ++i) set_capability(GL_LIGHT0 + GLenum(i), light_enabled[i]);
    set_capability(GL_LIGHTING, lighting);
    set_capability(GL_MULTISAMPLE, multisample);
    set_capability(GL_NORMALIZE, normalize);
    set_capability(GL_TEXTURE_1D, texture_1d);
    set_capability(GL_TEXTURE_2D, texture_2d);
    set_capability(GL_TEXTURE_CUBE_MAP, texture_cube_map);

    glClearDepth(clear_depth);
    glColorMaterial(color_material_face, color_material_mode);
    glDepthFunc(depth_func);
    glShadeModel(shade_model);

    // Only units 0 to 5 get their 2D binding cleared; the active unit is left at 0.
    glBindTexture(GL_TEXTURE_1D, 0);
    for (int unit = 0; unit < TEXTURE_UNITS_RESET; ++unit) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);

    // Every light's colours and position are set to zero, so a scene must set everything for each
    // light it turns on.
    const GLfloat zero[4] = {0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const GLenum light = GL_LIGHT0 + GLenum(i);
        glLightfv(light, GL_AMBIENT, zero);
        glLightfv(light, GL_DIFFUSE, zero);
        glLightfv(light, GL_SPECULAR, zero);
        glLightfv(light, GL_POSITION, zero);
    }

    ShaderProgram::unbind();
}

// Falls back to the mangled name when demangling fails; free takes the null that a failure
// returns.
std::string scene_class_name(const Scene& scene) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(scene).name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : typeid(scene).name();
    std::free(readable);
    return name;
}
