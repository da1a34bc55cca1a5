// The sound-system model drawn as the show draws it: read, its pictures made, posed 74 seconds
// into its animation and rendered with shadows by its second light through each of its cameras.
// The pictures stay in test-artifacts/sound_system/.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "gl_test_window.h"
#include "read_back.h"
#include "screenshot_artifact.h"
#include "util/data/data.h"
#include "util/math/view_matrices.h"
#include "util/objects3d/dae_loader.h"
#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

constexpr int WIDTH = 512, HEIGHT = 288;
constexpr float ASPECT = float(WIDTH) / HEIGHT;

class SoundSystemRender : public testing::Test {
protected:
    static void SetUpTestSuite() {
        open_test_window(WIDTH, HEIGHT);
        reset_datafile_for_tests();  // loose files from the build's data folder
        library = new ShaderLibrary;
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
        reset_datafile_for_tests();
    }

    // The model as the show sets it up: screen and canvas hidden, only the second light, its
    // shadows on, looping animation.
    void SetUp() override {
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        auto root = std::make_unique<Node>();
        scene.master_node = root.get();
        ColladaScene loaded = parse_collada(std::string("data/") + SOUND_SYSTEM_MODEL, std::move(root));
        place_collada_scene(loaded, scene);
        load_scene_textures(scene, loaded.texture_files);
        scene.fit_to_loaded_records();
        scene.set_shaders(*library);
        scene.shadow_cull_front = false;
        scene.set_looping(true);
        scene.set_node_visible("big_screen_poles", false);
        scene.set_node_visible("canvas", false);
        std::unique_ptr<Light> second = std::move(scene.lights.at(1));
        scene.lights.clear();
        scene.lights.push_back(std::move(second));
        scene.set_viewport(WIDTH, HEIGHT, ASPECT);
        scene.set_shadows(true);
    }

    void draw(int camera, float seconds) {
        scene.set_current_camera(camera);
        scene.update(seconds, false);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, WIDTH, HEIGHT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.render(true);
        glFinish();
    }

    // Mean brightness of the 5 x 5 pixels around where a world point lands.
    int brightness_at(const BackBufferFrame& frame, const Vector& world) {
        Camera& camera = *scene.cameras.at(size_t(scene.cur_cam));
        const CameraProjection p = camera.projection(WIDTH, HEIGHT, ASPECT, 1.0f);
        const Vector device = (perspective_matrix(p.yfov, p.aspect, p.znear, p.zfar) * camera.get_matrix())
                                  .transform_point(world);
        const int x = p.viewport_x + int((device.x + 1) / 2 * p.viewport_width);
        const int y = p.viewport_y + int((device.y + 1) / 2 * p.viewport_height);
        EXPECT_TRUE(x > 3 && y > 3 && x < WIDTH - 3 && y < HEIGHT - 3) << "off the picture";
        int sum = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const Rgb c = frame.at(x + dx, y + dy);
                sum += (c.r + c.g + c.b) / 3;
            }
        return sum / 25;
    }

    static inline ShaderLibrary* library = nullptr;
    Objects3D scene;
};

TEST_F(SoundSystemRender, EachCameraShowsTheLitRig) {
    for (int camera = 0; camera < 3; ++camera) {
        draw(camera, 74.0f);
        save_screenshot_artifact("sound_system/camera_" + std::to_string(camera + 1) + "_74s.png", WIDTH,
                                 HEIGHT);
        const BackBufferFrame frame(WIDTH, HEIGHT);
        // The rig fills the view with many shades, not a flat fill or an empty night.
        int lit = 0;
        std::set<int> shades;
        for (int y = 0; y < HEIGHT; y += 2)
            for (int x = 0; x < WIDTH; x += 2) {
                const Rgb c = frame.at(x, y);
                if (c.r + c.g + c.b > 30) ++lit;
                shades.insert((c.r / 8) * 1024 + (c.g / 8) * 32 + c.b / 8);
            }
        EXPECT_GT(lit, WIDTH * HEIGHT / 4 / 2) << "camera " << camera;
        EXPECT_GT(shades.size(), 200u) << "camera " << camera;
    }
}

TEST_F(SoundSystemRender, TheRightStackShadowsTheStageBehindIt) {
    draw(0, 74.0f);
    const BackBufferFrame frame(WIDTH, HEIGHT);
    // From the light high in front, the stack's top back edge throws its shadow onto the planks
    // behind it; a step to the right the planks are in the light.
    const int shadowed = brightness_at(frame, {4.1f, 2.2f, 0.5f, 1});
    const int lit = brightness_at(frame, {5.4f, 2.2f, 0.5f, 1});
    EXPECT_LT(shadowed * 2, lit) << "shadowed " << shadowed << ", lit " << lit;
}

}  // namespace
