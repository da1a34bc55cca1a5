// tarvolin-render: the show rendered to an AVI or MP4 video with its sound, without the launcher, on
// the display or, without one, on a private X server.
#include <SDL/SDL.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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
#include "util/avi/mp4_writer.h"
#include "util/data/data.h"
#include "util/error/error.h"
#include "util/music/music.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INTERRUPTED = 130;
const char* const CONTAINER_NAME = "data.trv";
const char* const VIDEO_BASE_NAME = "Tarvolin Moth System";
const char* const MP4_NAME = "Tarvolin Moth System.mp4";

// Set once the MP4 file has failed (and said why on stderr): the run ends with status 1.
std::atomic<bool> capture_file_failed{false};

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "tarvolin-render: %s (see --help)\n", problem.c_str());
    return EXIT_USAGE;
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

AviWriter::CompressorChooser chooser_for(const RenderOptions& options) {
    constexpr uint32_t MOTION_JPEG =
        uint32_t('M') | uint32_t('J') << 8 | uint32_t('P') << 16 | uint32_t('G') << 24;
    if (options.codec == RenderOptions::Codec::ASK) {
        const AviWriter::Compressor proposal{MOTION_JPEG, options.compressor_quality()};
        return [proposal](const AviWriter::Compressor&) {
            return choose_compressor(platform::display_dialog_backend(), proposal);
        };
    }
    const uint32_t handler = options.codec == RenderOptions::Codec::MOTION_JPEG ? MOTION_JPEG : 0;
    const AviWriter::Compressor chosen{handler, options.compressor_quality()};
    return [chosen](const AviWriter::Compressor&) { return std::optional<AviWriter::Compressor>(chosen); };
}

// The MP4 file in the current folder (the output folder). A failure is told in one line naming
// the file, and the file is removed (see VideoFileMp4).
CaptureFileOpener mp4_opener(int crf) {
    return [crf](int width, int height, int frames_per_second, const platform::WaveFormat& sound) {
        auto writer = std::make_unique<Mp4Writer>([](const std::string& path, const std::string& reason) {
            // On a terminal the line takes the place of the progress line.
            std::fprintf(stderr, "%starvolin-render: %s: %s\n", isatty(STDERR_FILENO) ? "\r\033[K" : "",
                         path.c_str(), reason.c_str());
            capture_file_failed = true;
        });
        std::error_code error;
        const std::string path = (fs::current_path(error) / MP4_NAME).string();
        CaptureFile file;
        if (writer->open(path, width, height, frames_per_second, crf, sound))
            file = CaptureFile{std::move(writer), MP4_NAME, "MP4"};
        return file;
    };
}

// Frames a capture of the whole track writes: one per 1/30 s begun, and the frame that finds the end.
int whole_show_frames(double track_seconds) { return int(track_seconds * RENDER_FRAMES_PER_SECOND) + 2; }

int render(const RenderOptions& options) {
    if (options.codec == RenderOptions::Codec::ASK && !std::getenv("DISPLAY"))
        return usage_error("--codec ask needs a display to ask on");
    std::error_code error;
    // Found before the output folder becomes the current one.
    const ContainerLocation container = locate_container(CONTAINER_NAME);
    fs::create_directories(options.output_folder, error);
    if (error || chdir(options.output_folder.c_str()) != 0)
        return usage_error("cannot use the output folder '" + options.output_folder + "'");

    if (!std::getenv("DISPLAY")) {
        // Nobody sees this server: every box is answered as its close box would be.
        platform::set_message_box_responder([](const std::string&, const std::string&, unsigned type) {
            return (type & MB_OKCANCEL) ? IDCANCEL : IDOK;
        });
        const std::string failure = platform::start_private_display(options.width, options.height);
        if (!failure.empty()) {
            std::fprintf(stderr, "tarvolin-render: no display, and no private one: %s\n", failure.c_str());
            return EXIT_FAILURE;
        }
    }
    // After the server is up: at exit SDL lets go of it before it stops.
    SDL_Init(SDL_INIT_NOPARACHUTE);
    std::atexit(SDL_Quit);
    // A capture holds the music paused and reads its sound from the decoded track: no sound device.
    setenv("SDL_AUDIODRIVER", "none-for-capture", 1);
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) report_fatal_error("Video initialization failed: " << SDL_GetError());

    static const std::string container_path = container.path.empty() ? CONTAINER_NAME : container.path;
    display_settings.width = options.width;
    display_settings.height = options.height;
    display_settings.video_flags = 0;
    display_settings.vsync = 0;
    display_settings.capture_video = true;
    display_settings.datafile_name = container_path.c_str();
    capture_compressor_chooser = chooser_for(options);
    if (options.codec == RenderOptions::Codec::H264) capture_file_opener = mp4_opener(options.h264_crf());

    open_show_window(24);
    platform::keep_gl_driver_loaded();
    std::unique_ptr<Demo> demo = load_show();
    const double track_seconds = double(demo->music->num_samples) / demo->music->wave_format.channels /
                                 demo->music->wave_format.samples_per_second;
    const int first = options.first_frame();
    if (double(first) / RENDER_FRAMES_PER_SECOND >= track_seconds) {
        const std::string name = demo->capture_file.sink ? MP4_NAME : demo->avi_writer.file_name();
        demo.reset();
        std::remove(name.c_str());
        char length[32];
        std::snprintf(length, sizeof length, "%.2f", track_seconds);
        return usage_error("--from is past the end of the show (" + std::string(length) + " s)");
    }
    const int whole_show = whole_show_frames(track_seconds);
    const int total =
        std::min(options.end_frame() < 0 ? whole_show : options.end_frame(), whole_show) - first;
    demo->set_capture_range(first, options.end_frame());
    demo->set_random_seed(options.seed);
    std::printf("Random numbers seeded with %u\n", unsigned(options.seed));
    std::unique_ptr<ProgressDisplay> progress;
    if (isatty(STDERR_FILENO)) {
        progress = std::make_unique<ProgressDisplay>(first, total);
        capture_frame_reporter = [&progress](int frame, uint32_t) { progress->frame_written(frame); };
    }
    play_show(*demo);
    // After Ctrl+C frames may still be on their way to the file, which may yet split.
    demo->finish_capture_writes();
    const int files = demo->avi_writer.segment_index();
    const std::string last_file = demo->capture_file.sink ? MP4_NAME : demo->avi_writer.file_name();
    progress.reset();
    demo.reset();
    delete_temp_files();
    SDL_Quit();
    if (capture_file_failed) return EXIT_FAILURE;

    const std::string folder = fs::current_path(error).string();
    std::printf("Video written to %s: %s%s\n", folder.c_str(),
                files > 1 ? (std::string(VIDEO_BASE_NAME) + ".01.avi ... ").c_str() : "", last_file.c_str());
    return platform::interrupt_requested() ? EXIT_INTERRUPTED : EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    platform::install_interrupt_handlers();
    const auto parsed = parse_render_options(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return usage_error(*problem);
    const RenderOptions& options = std::get<RenderOptions>(parsed);
    if (options.help) {
        std::fputs(render_usage().c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::printf("tarvolin-render (%s)\n", version_line().c_str());
        return EXIT_SUCCESS;
    }
    std::exit(render(options));
}
