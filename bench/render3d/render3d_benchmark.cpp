// Frames per second of a prefab scene drawn by Objects3D::render: a floor, four geodesic spheres
// and a cube (20494 triangles), a camera above them and up to two point lights. Each frame clears
// the window, renders, swaps and waits for glFinish, so that the software renderer's work counts
// in full; beside the frames per second it prints the process's CPU time per frame (all of
// llvmpipe's threads). The case with shadows and no light is the ambient pass alone, so that the
// cost of each light's six depth faces and its lighting pass shows as the difference.
// Run from the build folder (the renderer reads data/ there), on a screen that holds the larger
// window (tools/ of the sources):
//   TMS_XVFB_SCREEN=1280x720x24 tools/with-xvfb bench/render3d/render3d_benchmark [--frames N]
#include <GL/glew.h>
#include <SDL/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "bench_options.h"
#include "main/video.h"
#include "platform/message_box.h"
#include "show_run.h"
#include "util/error/error.h"
#include "util/objects3d/objects3d.h"
#include "util/objects3d/prefabs.h"
#include "util/shaderprogram/shaderlibrary.h"
#include "util/texture/texture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_FRAMES = 200;
// Frames before timing: buffers are made and shadow maps sized on the first ones.
constexpr int WARM_UP_FRAMES = 5;
constexpr int SPHERE_DEPTH = 4;  // 5120 triangles each

BenchOptions options;

double goal_fps(FrameSize size, bool goal_case) {
    return goal_case && size.width == 640 && size.height == 360 ? 60 : 0;
}

struct Timing {
    double seconds;      // wall clock
    double cpu_seconds;  // the process's CPU time, every thread
};

struct Case {
    const char* name;
    bool shadows;
    int lights;
    bool glow;
    bool goal;  // the case the goal is about
};

const Case CASES[] = {
    {"no shadows, 1 point light", false, 1, false, false},
    {"no shadows, 1 point light, glow", false, 1, true, false},
    {"shadows, no light (ambient pass)", true, 0, false, false},
    {"shadows, 1 point light", true, 1, false, true},
    {"shadows, 2 point lights", true, 2, false, false},
    {"shadows, 1 point light, glow", true, 1, true, false},
};

// A small texture of one colour, for the glowing sphere.
std::unique_ptr<Texture> plain_texture() {
    constexpr int SIZE = 8;
    auto texture = std::make_unique<Texture>();
    auto* pixels = static_cast<unsigned char*>(std::malloc(SIZE * SIZE * 4));
    for (int i = 0; i < SIZE * SIZE * 4; ++i) pixels[i] = 255;
    texture->imageData = pixels;
    texture->width = texture->height = SIZE;
    texture->format = GL_RGBA;
    texture->internal_format = GL_RGBA8;
    texture->bpp = 32;
    texture->create();
    return texture;
}

void add_shape(Objects3D& scene, std::unique_ptr<Mesh> mesh, int preset, const Matrix& placement,
               Texture* glow = nullptr) {
    Material* material = new Material;
    material->set_default(preset);
    if (glow != nullptr) {
        material->glow_texture = glow;
        material->emission = {0.9f, 0.6f, 0.2f, 1.0f};
    }
    Node* node = scene.add_object(scene.create_object(mesh.release(), material));
    node->matrix = placement;
}

// The scene of one case, drawn with the library's programs at `size`.
void build_scene(Objects3D& scene, const Case& c, FrameSize size, const ShaderLibrary& library,
                 Texture* glow) {
    add_shape(scene, create_plane(24, 24, false), 5, Matrix::translation(0, -1.5f, 0));
    add_shape(scene, create_icosahedron(1.2f, SPHERE_DEPTH, false), 0, Matrix::translation(-3, 0, -2), glow);
    add_shape(scene, create_icosahedron(1.2f, SPHERE_DEPTH, false), 1, Matrix::translation(3, 0, -2));
    add_shape(scene, create_icosahedron(1.2f, SPHERE_DEPTH, false), 2, Matrix::translation(-3, 0, 2));
    add_shape(scene, create_icosahedron(1.2f, SPHERE_DEPTH, false), 3, Matrix::translation(3, 0, 2));
    add_shape(scene, create_cube(1.5f, false), 5, Matrix::translation(0, -0.75f, 0).rotate(30, 0, 1, 0));

    scene.cameras.push_back(std::make_unique<Camera>());
    scene.cameras.back()->look_at(0, 9, 12, 0, -1, 0, 0, 1, 0);
    scene.cameras.back()->set_yfov(50);
    scene.set_current_camera(0);
    const Vector positions[2] = {{-2, 7, 1, 1}, {4, 6, -3, 1}};
    for (int i = 0; i < c.lights; ++i) {
        scene.lights.push_back(std::make_unique<Light>());
        scene.lights.back()->set_position(positions[i].x, positions[i].y, positions[i].z);
        scene.lights.back()->set_diffuse({0.7f, 0.7f, 0.7f, 1});
    }
    scene.fit_to_loaded_records();
    scene.set_shaders(library);
    scene.glow_enabled = c.glow;
    // Shadow maps first, so that the viewport sizes their faces.
    if (c.shadows) scene.set_shadows(true);
    scene.set_viewport(size.width, size.height, float(size.width) / float(size.height));
}

// Time for options.frames finished frames of the scene, after the warm-up.
Timing time_frames(FrameSize size, Objects3D& scene, bool shadows) {
    auto frame = [&] {
        glViewport(0, 0, size.width, size.height);
        glClearColor(0, 0, 0, 0);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.render(shadows);
        SDL_GL_SwapBuffers();
        glFinish();
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    const Clock::time_point start = Clock::now();
    const std::clock_t cpu_start = std::clock();
    for (int i = 0; i < options.frames; ++i) frame();
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            double(std::clock() - cpu_start) / CLOCKS_PER_SEC};
}

void print_figures(FrameSize size, const Case& c, Timing timing) {
    const double fps = options.frames / timing.seconds;
    char size_text[32];
    std::snprintf(size_text, sizeof size_text, "%dx%d", size.width, size.height);
    std::printf("%-10s %-36s %8.1f fps %8.3f ms/frame %8.3f cpu ms/frame  %s\n", size_text, c.name, fps,
                1000.0 / fps, 1000.0 * timing.cpu_seconds / options.frames,
                goal_verdict(fps, goal_fps(size, c.goal)));
}

int run_size(FrameSize size) {
    platform::set_message_box_responder(
        [](const std::string&, const std::string&, unsigned) { return IDOK; });
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    open_plain_window(size.width, size.height, options.samples);

    const ShaderLibrary library;
    const std::unique_ptr<Texture> glow = plain_texture();
    std::printf("# %dx%d, %d samples, %s: %d frames a case after %d unmeasured, each finished by glFinish\n",
                size.width, size.height, options.samples, gl_renderer().c_str(), options.frames,
                WARM_UP_FRAMES);
    bool first = true;
    for (const Case& c : CASES) {
        Objects3D scene;
        build_scene(scene, c, size, library, glow.get());
        if (first) {
            size_t triangles = 0;
            for (const auto& object : scene.geom_objects) triangles += object->ivertices.size() / 3;
            std::printf("# %zu triangles; shadow cube faces %dx%d\n", triangles, size.width, size.width);
            if (goal_fps(size, true) > 0)
                std::printf("# goal at this size: >= %.0f fps with shadows and one point light\n",
                            goal_fps(size, true));
            first = false;
        }
        print_figures(size, c, time_frames(size, scene, c.shadows));
    }
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse_bench_command_line("render3d_benchmark", argc, argv, DEFAULT_FRAMES, options)) return 2;
    return run_each_size(options.sizes, run_size);
}
