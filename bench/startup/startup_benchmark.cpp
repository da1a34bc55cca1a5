// Start-up of the show from process start to its first rendered frame, without the launcher (its
// choices are fixed here: a windowed window of --size WxH, 640x360 unless given): the split into
// window and GL, reading and decoding data.trv, constructing the Demo (the music and every scene's
// init), and the first frame; each line also gives the resident memory then and what the step
// added (each scene's init gets a line of its own). Then the process's peak resident memory so far,
// and once more after a frame at the middle of every row of the timeline, where the scenes make
// what they make on first use (the lights' shadow maps).
// Run from the build folder on a display:
//   tools/with-xvfb bench/startup/startup_benchmark [--size WxH]
// (it shares the frame benchmarks' command line: --samples N sets the window's multisampling, 4 by
// default as the launcher preselects it; --frames changes nothing here)
#include <SDL/SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_options.h"
#include "main/display_settings.h"
#include "main/video.h"
#include "platform/message_box.h"
#include "scenes/scenes.h"
#include "util/data/data.h"
#include "util/error/error.h"
#include "util/music/music.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point previous;
double previous_mb = 0.0;

double resident_mb() {
    long pages_total = 0, pages_resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0.0;
    if (std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(statm);
    return double(pages_resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void lap(const std::string& step) {
    const Clock::time_point now = Clock::now();
    const double mb = resident_mb();
    std::printf("%-40s %8.1f ms %8.1f MB resident (%+7.1f MB)\n", step.c_str(),
                std::chrono::duration<double, std::milli>(now - previous).count(), mb, mb - previous_mb);
    previous = now;
    previous_mb = mb;
}

double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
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

    construction_observer = [](const std::string& step) { lap("  Demo: " + step); };
    Demo demo(display_settings.width, display_settings.height, display_settings.aspect(), false);
    construction_observer = nullptr;

    demo.reshape(display_settings.width, display_settings.height);
    demo.start();
    demo.render_frame();
    lap("started, first frame");
    std::printf("%-32s %8.1f ms\n", "total to the first frame",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::printf("%-40s %8.1f MB (%dx%d, %d samples)\n", "peak resident memory", peak_resident_mb(),
                size.width, size.height, options.samples);

    Music& music = *demo.music;
    music.toggle_pause();
    for (const TimelineEntry& row : Demo::show_timeline()) {
        const double middle = (row.start_beat + row.end_beat) / 2.0;
        music.seek_seconds((middle - music.beat_offset) * 60.0 / music.bpm);
        demo.render_frame();
    }
    lap("a frame at the middle of every row");
    std::printf("%-40s %8.1f MB\n", "peak resident memory with every row drawn", peak_resident_mb());
    delete_temp_files();
    return 0;
}
