// Drawing a scene: the camera, the lights and the order of the passes. Without shadows every
// light is set on the fixed-function units and the scene is drawn once. With shadows the scene is
// drawn with ambient light only, then for each light its depth cube map is rendered face by face
// and the scene drawn again with that light's contribution added, the shader testing every
// fragment against the map. What one pass does to one object is objects3d_draw.cpp; the glow is
// objects3d_glow.cpp.
#include <GL/glew.h>

#include "util/error/error.h"
#include "util/objects3d/draw_modes.h"
#include "util/objects3d/mirror.h"
#include "util/objects3d/objects3d.h"
#include "util/timer/pass_timing.h"

namespace {

// A mirror renders the scene into its target, and that render must not start mirrors again.
bool mirror_pass_running = false;

// The fixed-function light units.
constexpr int FIXED_FUNCTION_LIGHTS = 8;

}  // namespace

Camera& Objects3D::current_camera() {
    Objects3D& scene = *master;
    if (scene.cur_cam < 0 || size_t(scene.cur_cam) >= scene.cameras.size())
        report_fatal_error("cur_cam " << scene.cur_cam << " out of range for " << scene.cameras.size()
                                      << " cameras!");
    return *scene.cameras[size_t(scene.cur_cam)];
}

void Objects3D::render(bool shadows) {
    if (master_node == nullptr) return;
    if (!mirrors.empty() && !mirror_pass_running) {
        pass_timing::Scope timed("mirrors");
        render_mirrors(shadows);
    }

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (shadows)
        render_with_shadows();
    else
        render_without_shadows();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    if (glow_enabled && glow_fbo != nullptr && shaders[OBJ_SHADER_BLUR] != nullptr) {
        pass_timing::Scope timed("glow composite");
        composite_glow();
    }
}

void Objects3D::render_mirrors(bool shadows) {
    const Camera& viewer = current_camera();
    // Cleared however the pass ends, a fatal report thrown out of it included.
    struct PassFlag {
        PassFlag() { mirror_pass_running = true; }
        ~PassFlag() { mirror_pass_running = false; }
    } running;
    const int viewer_index = master->cur_cam;
    for (Mirror* mirror : mirrors) {
        mirror->place_camera(viewer);
        master->set_current_camera(mirror->camera_index());
        mirror->begin();
        render(shadows);
        mirror->end();
    }
    master->cur_cam = viewer_index;
}

void Objects3D::draw_all(int mode, int light_index) {
    draw_node(*master_node, mode, light_index);
    for (Objects3D* scene : attached_scenes)
        if (scene->master_node != nullptr) scene->draw_node(*scene->master_node, mode, light_index);
    for (Mirror* mirror : mirrors) mirror->draw(mode, light_index);
}

void Objects3D::render_with_shadows() {
    // The additive passes draw the same surfaces again at the same depths.
    glDepthFunc(GL_LEQUAL);
    if (master->cameras.empty()) report_fatal_error("No camera defined! Needed for shadows");
    current_camera().apply(viewport_width, viewport_height, aspect, 1.0f);
    glDisable(GL_CULL_FACE);

    // The ambient pass in the scene's own ambient light, as the drawing without shadows has it;
    // an ambient light sets only the global ambient colour and has no pass of its own.
    const auto& lights = master->lights;
    for (const auto& light : lights)
        if (light->get_type() == LIGHT_TYPE_AMBIENT) light->apply(0);
    {
        pass_timing::Scope timed("ambient");
        draw_all(OBJ_DRAW_SHADOW_AMBIENT, -1);
    }
    if (glow_enabled) {
        pass_timing::Scope timed("glow");
        render_glow();
    }

    for (size_t i = 0; i < lights.size(); ++i) {
        Light& light = *lights[i];
        // An ambient light has no position to cast shadows from.
        if (light.get_type() == LIGHT_TYPE_AMBIENT) continue;
        light.set_shadows(true);
        // On GL_LIGHT0, its position taken through the camera loaded above.
        light.apply(0);

        if (shadow_cull_front) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
        // After the ambient pass: every buffer has had this frame's upload.
        const std::uint64_t signature = depth_pass_signature(light);
        if (signature == 0 || signature != light.faces_signature) {
            pass_timing::Scope timed("shadow faces");
            for (int face = 0; face < LIGHT_SHADOW_FACES; ++face) {
                light.begin_shadow_face(face);
                draw_all(OBJ_DRAW_SHADOW_DEPTH, int(i));
                light.end_shadow_face();
            }
            light.faces_signature = signature;
        } else {
            light.keep_shadow_faces();
        }

        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        // The shaders read the cube map from unit 0.
        glActiveTexture(GL_TEXTURE0);
        light.bind_shadow_map();
        if (shadow_cull_front) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        {
            pass_timing::Scope timed("lit");
            draw_all(OBJ_DRAW_SHADOW_LIGHTING, int(i));
        }
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_BLEND);
    }
}

void Objects3D::render_without_shadows() {
    const Objects3D& scene = *master;
    const bool camera_valid = scene.cur_cam >= 0 && size_t(scene.cur_cam) < scene.cameras.size();
    // Otherwise the caller's projection and modelview draw the scene.
    if (use_camera && camera_valid && viewport_width >= 1 && viewport_height >= 1)
        scene.cameras[size_t(scene.cur_cam)]->apply(viewport_width, viewport_height, aspect, 1.0f);
    if (glow_enabled) {
        pass_timing::Scope timed("glow");
        render_glow();
    }
    apply_lights();
    pass_timing::Scope timed("lit without shadows");
    draw_all(OBJ_DRAW_NORMAL, -1);
}

void Objects3D::apply_lights() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    for (int i = 0; i < FIXED_FUNCTION_LIGHTS; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    const auto& lights = master->lights;
    for (size_t i = 0; i < lights.size(); ++i) {
        const bool ambient = lights[i]->get_type() == LIGHT_TYPE_AMBIENT;
        // There are eight units: a ninth point or directional light has none to go to, while an
        // ambient light only sets the global ambient colour.
        if (i >= size_t(FIXED_FUNCTION_LIGHTS) && !ambient) continue;
        lights[i]->apply(int(i));
        // The lighting programs light every unit below num_lights, enabled or not: the unit of an
        // ambient light must add nothing, whatever the GL's defaults or an earlier scene left there.
        if (ambient && i < size_t(FIXED_FUNCTION_LIGHTS)) {
            const GLfloat dark[4] = {0, 0, 0, 1};
            for (GLenum colour : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR})
                glLightfv(GLenum(GL_LIGHT0 + i), colour, dark);
        }
    }
    glPopMatrix();
}
