// The process entry and the start-up sequence of the show.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "main/command_line.h"
#include "main/container_location.h"
#include "main/display_modes.h"
#include "main/display_settings.h"
#include "main/launcher.h"
#include "main/remembered_settings.h"
#include "main/start_up.h"
#include "main/video.h"
#include "platform/dialog.h"
#include "platform/interrupt.h"
#include "scenes/scenes.h"
#include "util/data/data.h"
#include "util/error/error.h"

namespace {

// Exit status for a bad command line, distinct from EXIT_FAILURE.
constexpr int EXIT_USAGE = 2;

void tell(const std::optional<std::string>& line) {
    if (line) std::fprintf(stderr, "tarvolin: %s\n", line->c_str());
}

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "tarvolin: %s (see --help)\n", problem.c_str());
    return EXIT_USAGE;
}

// "Get mp3" in the launcher: the stored sound track into the current folder.
void export_sound_track() {
    set_datafile_mode(DATAFILE_MODE_READ);
    read_located_container(locate_container(display_settings.datafile_name));
    export_mp3();
}

// Defaults, then the remembered settings, then the command line's; the launcher may change them.
void fill_display_settings(const ShowOptions& options, const std::string& settings_file) {
    // Without a settings path neither forgetting nor loading happens; --reset forgets instead of
    // loading, so the defaults stay. Either call's optional message is printed by tell.
    if (!settings_file.empty())
        tell(options.reset ? forget_settings(settings_file)
                           : load_remembered_settings(settings_file, display_settings));
    options.apply_to(display_settings);
}

DisplayModes fullscreen_modes() {
    DisplayModes modes;
    list_sdl_fullscreen_modes(modes.listed, modes.every_size);
    return modes;
}

int run_show(const ShowOptions& options) {
    const std::string settings_file = settings_file_path();
    fill_display_settings(options, settings_file);

    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    // Read after video initialization and before the show window opens, so it is the desktop's
    // depth.
    const int desktop_bits_per_pixel = SDL_GetVideoInfo()->vfmt->BitsPerPixel;

    const DisplayModes modes = fullscreen_modes();
    // Any nonzero flag set counts as fullscreen; apply_to writes SDL_FULLSCREEN or 0.
    const bool fullscreen = display_settings.video_flags != 0;
    // Only a fullscreen --size is checked against the display's modes; a window may take any size
    // the parser allowed.
    if (options.size && fullscreen && !modes.offers(options.size->first, options.size->second))
        return usage_error("--size " + std::to_string(options.size->first) + "x" +
                           std::to_string(options.size->second) +
                           " is not a fullscreen mode of this display (it offers " + modes.describe() + ")");

    if (options.no_launcher) {
        // A remembered mode the display no longer offers gives way to the launcher's preselection.
        if (display_settings.width <= 0 ||
            (fullscreen && !modes.offers(display_settings.width, display_settings.height)))
            std::tie(display_settings.width, display_settings.height) = modes.preselected();
    } else {
        const int choice = run_launcher(platform::display_dialog_backend(),
                                        LauncherServices{list_sdl_fullscreen_modes, export_sound_track});
        // Cancel ends the show with success; OK and IDC_GET_AVI both go on to play; any other
        // value is a failure exit.
        if (choice == IDCANCEL) return EXIT_SUCCESS;
        if (choice != IDOK && choice != IDC_GET_AVI) return EXIT_FAILURE;  // it could not be shown
    }
    // The settings are stored after the launcher, so its choices are what the next start
    // preselects.
    if (settings_file.empty())
        tell(std::string("cannot remember the settings: neither XDG_CONFIG_HOME nor HOME is set"));
    else
        tell(remember_settings(settings_file, display_settings));

    open_show_window(desktop_bits_per_pixel);
    std::unique_ptr<Demo> demo = load_show();
    // The seed goes to the loaded demo; without --seed nothing is set here.
    if (options.seed) demo->set_random_seed(*options.seed);
    play_show(*demo, options.from_seconds);
    // The demo is destroyed before the temporary files are deleted and SDL is shut down.
    demo.reset();

    delete_temp_files();
    SDL_Quit();
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parse_show_options(argc, argv);
    // A string alternative is a parse problem: exit 2 with the message.
    if (const auto* problem = std::get_if<std::string>(&parsed)) return usage_error(*problem);
    const ShowOptions& options = std::get<ShowOptions>(parsed);
    if (options.help || options.version) {
        std::fputs(options.help ? show_usage().c_str() : (version_line() + "\n").c_str(), stdout);
        return EXIT_SUCCESS;
    }
    platform::install_interrupt_handlers();
    // SDL starts with no subsystems, and SDL_Quit is registered for exit so every std::exit path
    // shuts it down.
    SDL_Init(SDL_INIT_NOPARACHUTE);
    std::atexit(SDL_Quit);
    // std::exit carries run_show's status and runs the registered handlers, SDL_Quit included.
    std::exit(run_show(options));
}
