// Start-up of the show from process start to its first rendered frame, without the launcher (its
// choices are fixed here: a windowed window of --size WxH, 640x360 unless given): the split into
// window and GL, reading and decoding data.trv, constructing the Demo (the music and every scene's
// init), and the first frame; then the process's peak resident memory so far.
// Run from the build folder on a display:
//   tools/with-xvfb bench/startup/startup_benchmark [--size WxH]
// (it shares the frame benchmarks' command line: --samples N sets the window's multisampling, 4 by
// default as the launcher preselects it; --frames changes nothing here)
#include <SDL/SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_options.h"
#include "main/display_settings.h"
#include "main/video.h"
#include "platform/message_box.h"
#include "scenes/scenes.h"
#include "util/data/data.h"
#include "util/error/error.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point previous;

void lap(const char* step) {
    const Clock::time_point now = Clock::now();
    std::printf("%-32s %8.1f ms\n", step, std::chrono::duration<double, std::milli>(now - previous).count());
    previous = now;
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    if (!parse_bench_command_line("startup_benchmark", argc, argv, 1, options)) return 2;
    const FrameSize size = options.sizes.empty() ? FrameSize{640, 360} : options.sizes.front();
    const Clock::time_point start = Clock::now();
    previous = start;
    platform::set_message_box_responder(
        [](const std::string&, const std::string&, unsigned) { return IDOK; });
    setenv("SDL_AUDIODRIVER", "none-for-benchmark", 1);

    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    open_plain_window(size.width, size.height, options.samples);
    lap("window and GL");

    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile(display_settings.datafile_name);
    lap("container read and decoded");

    Demo demo(display_settings.width, display_settings.height, display_settings.aspect(), false);
    lap("Demo constructed (music)");

    demo.reshape(display_settings.width, display_settings.height);
    demo.start();
    demo.render_frame();
    lap("started, first frame");
    std::printf("%-32s %8.1f ms\n", "total to the first frame",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-32s %8.1f MB (%dx%d)\n", "peak resident memory", double(usage.ru_maxrss) / 1024.0,
                size.width, size.height);
    delete_temp_files();
    return 0;
}
