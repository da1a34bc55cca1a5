// The process entry and the start-up sequence of the show.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "main/command_line.h"
#include "main/container_location.h"
#include "main/display_settings.h"
#include "main/launcher.h"
#include "main/start_up.h"
#include "main/video.h"
#include "platform/dialog.h"
#include "platform/interrupt.h"
#include "scenes/scenes.h"
#include "util/data/data.h"
#include "util/error/error.h"

namespace {

// "Get mp3" in the launcher: the stored sound track into the current folder.
void export_sound_track() {
    set_datafile_mode(DATAFILE_MODE_READ);
    read_located_container(locate_container(display_settings.datafile_name));
    export_mp3();
}

int run_show() {
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    const int desktop_bits_per_pixel = SDL_GetVideoInfo()->vfmt->BitsPerPixel;

    const int choice = run_launcher(platform::display_dialog_backend(),
                                    LauncherServices{list_sdl_fullscreen_modes, export_sound_track});
    if (choice != IDOK && choice != IDC_GET_AVI) return 0;

    open_show_window(desktop_bits_per_pixel);
    std::unique_ptr<Demo> demo = load_show();
    play_show(*demo);
    demo.reset();

    delete_temp_files();
    SDL_Quit();
    return 0;
}

constexpr int EXIT_USAGE = 2;

}  // namespace

int main(int argc, char** argv) {
    const auto command = parse_show_command(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&command)) {
        std::fprintf(stderr, "tarvolin: %s (see --help)\n", problem->c_str());
        return EXIT_USAGE;
    }
    if (std::get<ShowCommand>(command) != ShowCommand::RUN) {
        const bool help = std::get<ShowCommand>(command) == ShowCommand::HELP;
        std::fputs(help ? show_usage().c_str() : (version_line() + "\n").c_str(), stdout);
        return EXIT_SUCCESS;
    }
    platform::install_interrupt_handlers();
    SDL_Init(SDL_INIT_NOPARACHUTE);
    std::atexit(SDL_Quit);
    std::exit(run_show());
}
