/*
 * Stands the show up for a benchmark. run_each_size forks one child per size, and each child's
 * `run` calls open_show, then quiet_show_output, measures, and ends with close_show. Any child
 * that fails to end with status 0 makes the parent return 1.
 */
#include "show_run.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "main/display_settings.h"
#include "main/video.h"
#include "platform/message_box.h"
#include "util/data/data.h"
#include "util/error/error.h"

int run_each_size(const std::vector<FrameSize>& sizes, const std::function<int(FrameSize)>& run) {
    int failures = 0;
    for (const FrameSize& size : sizes) {
        // Flushing before fork keeps buffered text from being printed twice, once by each process.
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        // The child leaves through exit with run's result and never goes back into the loop.
        if (child == 0) std::exit(run(size));
        int status = 0;
        // A failed wait, a crash or a nonzero status each counts as one failure, and the later
        // sizes still run.
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the run at %dx%d failed\n", size.width, size.height);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

void open_show(FrameSize size, int samples) {
    // No box waits for an answer, and the music plays to the silent output.
    platform::set_message_box_responder(
        [](const std::string&, const std::string&, unsigned) { return IDOK; });
    setenv("SDL_AUDIODRIVER", "none-for-benchmark", 1);

    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());
    // The show's start-up with the launcher's choices fixed; vsync off, or it would set the pace.
    display_settings = DisplaySettings{};
    display_settings.width = size.width;
    display_settings.height = size.height;
    display_settings.video_flags = 0;
    display_settings.antialias_samples = samples;
    display_settings.vsync = 0;
    request_gl_context();
    choose_window_flags();
    open_window(SDL_GetVideoInfo()->vfmt->BitsPerPixel);
    init_glew();

    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile(display_settings.datafile_name);
}

void close_show() {
    delete_temp_files();
    SDL_Quit();
}

FILE* quiet_show_output() {
    std::fflush(stdout);
    // The duplicate keeps the real standard output open before descriptor 1 is pointed at
    // /dev/null.
    const int figures = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (figures < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0) {
        std::perror("quiet_show_output");
        std::exit(1);
    }
    // Descriptor 1 now holds /dev/null itself, so this spare descriptor is no longer needed.
    close(null);
    FILE* stream = fdopen(figures, "w");
    // Line buffering writes each figure line at once, without waiting for exit.
    setvbuf(stream, nullptr, _IOLBF, 0);
    return stream;
}

std::string gl_renderer() {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    // A null string, such as when no context is current, reads as "unknown".
    return renderer ? reinterpret_cast<const char*>(renderer) : "unknown";
}
