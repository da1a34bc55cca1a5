// tarvolin-render: the show rendered to an AVI or MP4 video with its sound, without the launcher,
// on a private X server (or, with --display, off screen on the user's display). Nobody watches it:
// it never opens a box, and every failure is one line on stderr and status 1.
#include <SDL/SDL.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "capture_files.h"
#include "capture_output.h"
#include "failure_line.h"
#include "main/command_line.h"
#include "main/container_location.h"
#include "main/display_settings.h"
#include "main/start_up.h"
#include "main/video.h"
#include "platform/dialog.h"
#include "platform/gl_driver.h"
#include "platform/interrupt.h"
#include "platform/message_box.h"
#include "platform/private_display.h"
#include "progress_bar.h"
#include "render_options.h"
#include "scenes/scenes.h"
#include "util/avi/compressor_dialog.h"
#include "util/data/data.h"
#include "util/data/loading_screen.h"
#include "util/error/error.h"
#include "util/fbo/window_target.h"
#include "util/music/music.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_USAGE = 2;
// Ctrl+C and kill alike.
constexpr int EXIT_INTERRUPTED = 130;
const char* const CONTAINER_NAME = "data.trv";

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "tarvolin-render: %s (see --help)\n", problem.c_str());
    return EXIT_USAGE;
}

int failure(const std::string& what, const std::string& reason) {
    print_failure(what, reason);
    return EXIT_FAILURE;
}

int terminal_columns() {
    winsize size{};
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// Redraws the progress line on stderr at most ten times a second, and for the last frame.
class ProgressDisplay {
public:
    ProgressDisplay(int first_frame, int total) : first(first_frame), total_frames(total) {}

    void frame_written(int frame_number) {
        const int done = frame_number - first + 1;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_draw < std::chrono::milliseconds(100) && done < total_frames) return;
        last_draw = now;
        const double elapsed = std::chrono::duration<double>(now - started).count();
        std::fprintf(stderr, "\r%s\033[K",
                     progress_line(done, total_frames, elapsed, terminal_columns()).c_str());
        drawn = true;
    }
    ~ProgressDisplay() {
        if (drawn) std::fputc('\n', stderr);
    }

private:
    const int first, total_frames;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_draw;
    bool drawn = false;
};

constexpr uint32_t MOTION_JPEG =
    uint32_t('M') | uint32_t('J') << 8 | uint32_t('P') << 16 | uint32_t('G') << 24;

// The AVI's compressor; --codec ask asks now, on the person's display, before any work.
std::optional<AviWriter::Compressor> avi_compressor(const RenderOptions& options) {
    if (options.codec == RenderOptions::Codec::ASK)
        return choose_compressor(platform::display_dialog_backend(),
                                 {MOTION_JPEG, options.compressor_quality()});
    const uint32_t handler = options.codec == RenderOptions::Codec::MOTION_JPEG ? MOTION_JPEG : 0;
    return AviWriter::Compressor{handler, options.compressor_quality()};
}

// What a fatal report from the show's code is about: the container while it is read, otherwise
// the place in the code that found the fault.
std::string fatal_subject;

void report_fatal_in_one_line(const std::string& location, const std::string& message) {
    print_failure(fatal_subject.empty() ? "error in " + location : fatal_subject,
                  message.empty() ? "internal error" : one_line(message));
}

// Frames a capture of the whole track writes: one per 1/30 s begun, and the frame that finds the end.
int whole_show_frames(double track_seconds) { return int(track_seconds * RENDER_FRAMES_PER_SECOND) + 2; }

int render(const RenderOptions& options, const CaptureOutput& output) {
    if (options.quiet && !std::freopen("/dev/null", "w", stdout)) return failure("/dev/null", "cannot write");
    // A line at a time, so that a log followed as it grows (tail -f, a batch system) is current.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Nobody answers a box: each is answered as its close box would be (its text is on stderr).
    platform::set_message_box_responder([](const std::string&, const std::string&, unsigned type) {
        return (type & MB_OKCANCEL) ? IDCANCEL : IDOK;
    });
    error_report::set_fatal_responder(report_fatal_in_one_line);
    set_loading_interrupt_status(EXIT_INTERRUPTED);

    // The container first: a missing or damaged one ends the run before anything else is done.
    const ContainerLocation container = locate_container(CONTAINER_NAME);
    fatal_subject = container.path.empty() ? CONTAINER_NAME : container.path;
    set_datafile_mode(DATAFILE_MODE_READ);
    read_located_container(container);
    fatal_subject.clear();

    std::error_code error;
    fs::create_directories(output.folder, error);
    if (error) return failure(output.folder, "cannot make the folder: " + error.message());

    const std::optional<AviWriter::Compressor> compressor = avi_compressor(options);
    if (!compressor) return failure(output.first_file, "no compressor was chosen");
    if (!options.use_display) {
        const std::string why = platform::start_private_display(options.width, options.height);
        if (!why.empty()) return failure("no private display", why);
    }
    // After the server is up: at exit SDL lets go of it before it stops.
    SDL_Init(SDL_INIT_NOPARACHUTE);
    std::atexit(SDL_Quit);
    // A capture holds the music paused and reads its sound from the decoded track: no sound device.
    setenv("SDL_AUDIODRIVER", "none-for-capture", 1);
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return failure("no display", SDL_GetError());

    static const std::string container_path = container.path.empty() ? CONTAINER_NAME : container.path;
    display_settings.width = options.width;
    display_settings.height = options.height;
    display_settings.video_flags = 0;
    display_settings.vsync = 0;
    display_settings.capture_video = true;
    display_settings.datafile_name = container_path.c_str();
    capture_file_opener = capture_file_opener_for(output, *compressor, options.h264_crf());

    open_show_window(24);
    platform::keep_gl_driver_loaded();
    // The person's display: the frames are drawn off screen, whatever becomes of the window.
    if (options.use_display)
        use_offscreen_window_target(options.width, options.height, display_settings.antialias_samples);
    std::unique_ptr<Demo> demo = load_show();
    const double track_seconds = double(demo->music->num_samples) / demo->music->wave_format.channels /
                                 demo->music->wave_format.samples_per_second;
    const int first = options.first_frame();
    if (double(first) / RENDER_FRAMES_PER_SECOND >= track_seconds) {
        demo->finish_capture();  // no frame: no file
        char length[32];
        std::snprintf(length, sizeof length, "%.2f", track_seconds);
        return usage_error("--from is past the end of the show (" + std::string(length) + " s)");
    }
    const int whole_show = whole_show_frames(track_seconds);
    const int total =
        std::min(options.end_frame() < 0 ? whole_show : options.end_frame(), whole_show) - first;
    demo->set_capture_range(first, options.end_frame());
    demo->set_random_seed(options.seed);
    demo->capture_ended = capture_finish_begins;
    std::printf("Random numbers seeded with %u\n", unsigned(options.seed));
    std::unique_ptr<ProgressDisplay> progress;
    if (isatty(STDERR_FILENO) && !options.quiet) {
        progress = std::make_unique<ProgressDisplay>(first, total);
        capture_frame_reporter = [&progress](int frame, uint32_t) { progress->frame_written(frame); };
    }
    play_show(*demo);
    capture_finish_begins();
    const bool finished = demo->finish_capture();
    const int frames = demo->frames_written;
    const std::string files = written_files(output);
    progress.reset();
    demo.reset();
    delete_temp_files();
    SDL_Quit();
    const bool written = finished && !capture_file_failed();
    if (written && frames > 0)
        std::printf("Video written to %s: %s\n", fs::path(output.first_file).parent_path().c_str(),
                    files.c_str());
    // Ctrl+C or kill: the file it left (or gave up) was told of above.
    if (platform::interrupt_requested()) return EXIT_INTERRUPTED;
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    platform::install_interrupt_handlers();
    const auto parsed = parse_render_options(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return usage_error(*problem);
    RenderOptions options = std::get<RenderOptions>(parsed);
    if (options.help) {
        std::fputs(render_usage().c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::printf("tarvolin-render (%s)\n", version_line().c_str());
        return EXIT_SUCCESS;
    }
    const bool has_display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    if (options.codec == RenderOptions::Codec::ASK && !has_display)
        return usage_error("--codec ask needs a display to ask on");
    if (options.use_display && !has_display)
        return usage_error("--display needs a display ($DISPLAY is not set)");
    // Absolute, so that every message names the file wherever the run was started.
    std::error_code error;
    const bool ends_in_slash = options.output.back() == '/';
    options.output = fs::absolute(options.output, error).lexically_normal().string();
    if (ends_in_slash && options.output.back() != '/') options.output += '/';
    const auto resolved = resolve_capture_output(options, [](const std::string& path) {
        std::error_code unused;
        return fs::is_directory(path, unused);
    });
    if (const auto* problem = std::get_if<std::string>(&resolved)) return usage_error(*problem);
    const CaptureOutput& output = std::get<CaptureOutput>(resolved);
    if (!options.overwrite && fs::exists(fs::symlink_status(output.first_file, error)))
        return failure(output.first_file, "the file exists (--overwrite replaces it)");
    std::exit(render(options, output));
}
