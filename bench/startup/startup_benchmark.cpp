// Start-up of the show from process start to its first rendered frame, without the launcher (its
// choices are fixed here: a 640x360 window): the split into window and GL, reading and decoding
// data.trv, constructing the Demo (the music above all), and the first frame.
// Run from the build folder on a display:  tools/with-xvfb bench/startup/startup_benchmark
#include <SDL/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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

int main() {
    const Clock::time_point start = Clock::now();
    previous = start;
    platform::set_message_box_responder(
        [](const std::string&, const std::string&, unsigned) { return IDOK; });
    setenv("SDL_AUDIODRIVER", "none-for-benchmark", 1);

    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    open_plain_window(640, 360);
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
    delete_temp_files();
    return 0;
}
