// Frames per second of each effect alone: the window is cleared, the effect drawn, the buffers
// swapped and the frame finished with glFinish, so that the software renderer's work counts in
// full. The bare frame (clear and swap) comes first as the baseline. Beside the frames per second
// it prints the process's CPU time per frame (all of llvmpipe's threads): on a machine shared with
// other work the wall clock says more about the neighbours than about the effect.
// Run from the build folder (the effects read data/ there), on a screen that holds the larger
// window (tools/ of the sources):
//   TMS_XVFB_SCREEN=1280x720x24 tools/with-xvfb bench/effects/effects_benchmark [--frames N]
#include <GL/glew.h>
#include <SDL/SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "bench_options.h"
#include "effects/firesl/firesl.h"
#include "effects/noise/noise.h"
#include "main/video.h"
#include "platform/message_box.h"
#include "show_run.h"
#include "util/error/error.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_FRAMES = 300;
constexpr int WARM_UP_FRAMES = 10;
// The show's clock moves on by about this many beats a frame.
constexpr float BEATS_PER_FRAME = 0.04f;

BenchOptions options;

double goal_fps(FrameSize size) { return size.width == 640 && size.height == 360 ? 120 : 0; }

struct Timing {
    double seconds;      // wall clock
    double cpu_seconds;  // the process's CPU time, every thread
};

// Time for options.frames finished frames of `draw`(time), after the warm-up.
Timing time_frames(FrameSize size, const std::function<void(float)>& draw) {
    float time = 0;
    auto frame = [&] {
        glViewport(0, 0, size.width, size.height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(time);
        SDL_GL_SwapBuffers();
        glFinish();
        time += BEATS_PER_FRAME;
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    const Clock::time_point start = Clock::now();
    const std::clock_t cpu_start = std::clock();
    for (int i = 0; i < options.frames; ++i) frame();
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            double(std::clock() - cpu_start) / CLOCKS_PER_SEC};
}

void print_figures(FrameSize size, const std::string& what, Timing timing) {
    const double fps = options.frames / timing.seconds;
    char size_text[32];
    std::snprintf(size_text, sizeof size_text, "%dx%d", size.width, size.height);
    std::printf("%-10s %-38s %8.1f fps %8.3f ms/frame %8.3f cpu ms/frame  %s\n", size_text, what.c_str(), fps,
                1000.0 / fps, 1000.0 * timing.cpu_seconds / options.frames,
                goal_verdict(fps, goal_fps(size)));
}

int run_size(FrameSize size) {
    platform::set_message_box_responder(
        [](const std::string&, const std::string&, unsigned) { return IDOK; });
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    open_plain_window(size.width, size.height, options.samples);

    std::printf("# %dx%d, %d samples, %s: %d frames a case after %d unmeasured, each finished by glFinish\n",
                size.width, size.height, options.samples, gl_renderer().c_str(), options.frames,
                WARM_UP_FRAMES);
    if (goal_fps(size) > 0)
        std::printf("# goal at this size: >= %.0f fps for each effect\n", goal_fps(size));
    else
        std::printf("# no goal at this size\n");

    print_figures(size, "bare frame (clear + swap)", time_frames(size, [](float) {}));

    Effects::Fire fire;
    print_figures(size, "fire, render (step + draw)", time_frames(size, [&](float t) { fire.render(t); }));
    print_figures(size, "fire, render_to_texture (step only)",
                  time_frames(size, [&](float t) { fire.render_to_texture(t); }));
    Effects::Fire smoke;
    smoke.set_mode(Effects::FIRE_MODE_SMOKE);
    smoke.color = {0.6f, 0.6f, 0.6f, 1};
    print_figures(size, "smoke, render (step + draw)", time_frames(size, [&](float t) { smoke.render(t); }));

    Effects::Noise noise;
    print_figures(size, "noise, render", time_frames(size, [&](float t) { noise.render(t); }));
    print_figures(size, "noise, render_to_texture (512x512)",
                  time_frames(size, [&](float t) { noise.render_to_texture(t); }));
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse_bench_command_line("effects_benchmark", argc, argv, DEFAULT_FRAMES, options)) return 2;
    return run_each_size(options.sizes, run_size);
}
