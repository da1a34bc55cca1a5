// How long the live show takes to land on a moment: Demo::seek_to from a show playing elsewhere,
// split into starting the scenes over and replaying the frames before the moment. Beats 60, 120,
// 200 and 250 (beat 200 is the wall of screens, deep in the show), each landed on --frames times;
// the figures are the fastest and the mean landing.
// Run from the build folder, on a screen that holds the window (tools/ of the sources):
//   TMS_XVFB_SCREEN=1280x720x24 tools/with-xvfb bench/seek/seek_benchmark [--frames N] [--size WxH ...]
//       [--samples N]
// (--frames counts the landings on each beat.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_options.h"
#include "main/display_settings.h"
#include "scenes/scenes.h"
#include "show_run.h"
#include "util/music/music.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_LANDINGS = 3;
constexpr float BEATS[] = {60.0f, 120.0f, 200.0f, 250.0f};

BenchOptions options;

double seconds_at_beat(const Music& music, float beat) {
    return (beat - music.beat_offset) * 60.0 / music.bpm;
}

int run_size(FrameSize size) {
    open_show(size, options.samples);
    FILE* out = quiet_show_output();
    std::fprintf(out, "# %dx%d, %d samples, %s: each beat landed on %d times from beat 10\n", size.width,
                 size.height, options.samples, gl_renderer().c_str(), options.frames);
    Demo demo(size.width, size.height, display_settings.aspect(), false, Demo::show_timeline());
    demo.reshape(size.width, size.height);
    demo.set_random_seed(1);
    demo.start();
    demo.toggle_pause();
    // Landing on the start replays nothing: what is left is starting the scenes over.
    std::vector<double> restarts;
    for (int i = 0; i < options.frames; ++i) {
        const Clock::time_point start = Clock::now();
        demo.seek_to(0.0);
        restarts.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::fprintf(out, "%dx%d start (scenes built again, nothing replayed): fastest %.2f s\n", size.width,
                 size.height, *std::min_element(restarts.begin(), restarts.end()));
    for (float beat : BEATS) {
        std::vector<double> landings;
        for (int i = 0; i < options.frames; ++i) {
            demo.seek_to(seconds_at_beat(*demo.music, 10.0f));
            demo.render_frame();
            const Clock::time_point start = Clock::now();
            demo.seek_to(seconds_at_beat(*demo.music, beat));
            demo.render_frame();  // the landing's frame, as the viewer sees it
            landings.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        double mean = 0.0;
        for (double s : landings) mean += s / double(landings.size());
        std::fprintf(out, "%dx%d beat %5.0f (%6.2f s, frame %5d): fastest %.2f s, mean %.2f s\n", size.width,
                     size.height, beat, seconds_at_beat(*demo.music, beat), demo.frame_number - 1,
                     *std::min_element(landings.begin(), landings.end()), mean);
    }
    close_show();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse_bench_command_line("seek_benchmark", argc, argv, DEFAULT_LANDINGS, options)) return 2;
    return run_each_size(options.sizes, run_size);
}
