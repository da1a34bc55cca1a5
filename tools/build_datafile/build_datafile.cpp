// The build run: constructs the show exactly as it starts, in a small window, with the datafile in
// write mode, so that every asset the show asks for is collected in first-request order (each 3D
// scene loaded from a COLLADA document adds its compiled entries as it loads); then writes them as
// data.trv in the current folder.
#include <SDL/SDL.h>

#include <cstdlib>

#include "main/display_settings.h"
#include "main/video.h"
#include "platform/message_box.h"
#include "scenes/scenes.h"
#include "util/data/data.h"
#include "util/data/loading_screen.h"
#include "util/error/error.h"

int main() {
    // Nobody is there to answer a box: a fatal report goes to stderr and ends the build step.
    platform::set_message_box_responder(
        [](const std::string&, const std::string&, unsigned) { return IDOK; });
    // The build makes no sound: without such a driver the music keeps time on a silent output.
    setenv("SDL_AUDIODRIVER", "none-for-the-build-run", 1);

    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    open_plain_window(320, 180);

    set_datafile_mode(DATAFILE_MODE_WRITE);
    load_logo();  // the loading screen's, requested by the show before the Demo
    {
        Demo demo(display_settings.width, display_settings.height, display_settings.aspect(), false);
        write_datafile(display_settings.datafile_name);
    }
    delete_temp_files();
    SDL_Quit();
    return 0;
}
