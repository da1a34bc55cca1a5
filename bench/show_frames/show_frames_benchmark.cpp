// Frames per second of the show, one figure for each row of its timeline: the Demo renders frames
// around the middle of the row's beats, the music paused and moved on by 1/30 s before each (less
// in a row too short for that), each one finished with glFinish after the swap so that the
// software renderer's work counts in full. A line for the bare
// frame (a Demo with no scenes: clear and swap) comes first as the baseline.
// A row's middle may fall where its scene leaves part of its work undone; --at BEAT (repeatable)
// adds a line for the whole timeline held at BEAT. The window has the launcher's 4 samples unless
// --samples says otherwise.
// --no-rows leaves the timeline's rows out (the bare frame and the --at beats stay).
// --breakdown follows each line with where its frame's time goes: every scene drawn and, inside
// them, the passes (shadow faces, ambient, lit, mirror image, glow, screens ...), each finished with
// glFinish before and after, in milliseconds per frame (the glFinish calls make the whole a little
// slower than the line above it).
// Run from the build folder, on a screen that holds the larger window (tools/ of the sources):
//   TMS_XVFB_SCREEN=1280x720x24 tools/with-xvfb bench/show_frames/show_frames_benchmark [--frames N]
//       [--samples N] [--at BEAT ...] [--no-rows] [--breakdown]
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_options.h"
#include "main/display_settings.h"
#include "scenes/scenes.h"
#include "show_run.h"
#include "util/music/music.h"
#include "util/timer/pass_timing.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_FRAMES = 300;
// Frames drawn at a new position before timing: first uses (shader binds, uploads) settle there.
constexpr int WARM_UP_FRAMES = 10;

BenchOptions options;
std::vector<float> extra_beats;  // --at
bool breakdown = false;          // --breakdown
bool timeline_rows = true;       // off with --no-rows: only the bare frame and the --at beats
FILE* out = stdout;

// Takes this benchmark's own options (--at BEAT, --no-rows, --breakdown) out of argv (argc shrinks); false,
// with a line for the user in `error`, when a value is missing or not a number.
bool take_extra_beats(int& argc, char** argv, std::string& error) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--breakdown") {
            breakdown = true;
            continue;
        }
        if (option == "--no-rows") {
            timeline_rows = false;
            continue;
        }
        if (option != "--at") {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        const float beat = i + 1 < argc ? std::strtof(argv[i + 1], &end) : 0.0f;
        if (i + 1 >= argc || end == argv[i + 1] || *end != '\0' || !(beat >= 0.0f && beat < 1.0e6f)) {
            error = "--at needs a beat (a number, 0 or more)";
            return false;
        }
        extra_beats.push_back(beat);
        ++i;
    }
    argc = kept;
    return true;
}

double goal_fps(FrameSize size) {
    if (size.width == 640 && size.height == 360) return 60;
    if (size.width == 1280 && size.height == 720) return 30;
    return 0;
}

// The frames of a case, as a viewer sees the show there: the music held and moved on before every
// frame, so that whatever moves moves (a frame held still would let unchanged work be skipped,
// which the show does not get). The frames run at 30 a second of music, centred on the case's beat,
// and slower where its row is shorter than that: they stay inside the row.
struct Clip {
    double first_seconds = 0.0;
    double step_seconds = 0.0;
};
Clip clip;

void start_clip(Music& music, float beat, double row_beats) {
    if (!music.paused) music.toggle_pause();
    // With --breakdown the same number of frames again follows the timed ones.
    const int frames = WARM_UP_FRAMES + options.frames * (breakdown ? 2 : 1);
    const double seconds_per_beat = 60.0 / music.bpm;
    clip.step_seconds = std::min(1.0 / 30.0, 0.8 * row_beats * seconds_per_beat / frames);
    clip.first_seconds =
        (double(beat) - music.beat_offset) * seconds_per_beat - clip.step_seconds * frames / 2;
}

void render_clip_frame(Demo& demo, int n) {
    demo.music->seek_seconds(std::max(0.0, clip.first_seconds + clip.step_seconds * n));
    demo.render_frame();
}

// Seconds for options.frames finished frames, after the warm-up.
double time_frames(Demo& demo) {
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        render_clip_frame(demo, i);
        glFinish();
    }
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < options.frames; ++i) {
        render_clip_frame(demo, WARM_UP_FRAMES + i);
        glFinish();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void print_figures(FrameSize size, const std::string& row, const std::string& what, double seconds) {
    const double fps = options.frames / seconds;
    const double goal = goal_fps(size);
    char size_text[32];
    std::snprintf(size_text, sizeof size_text, "%dx%d", size.width, size.height);
    std::fprintf(out, "%-10s %-4s %-56s %9.1f fps %8.3f ms/frame  %s\n", size_text, row.c_str(), what.c_str(),
                 fps, 1000.0 / fps, goal_verdict(fps, goal));
}

std::string parent_of(const std::string& path) {
    const size_t last = path.rfind(" / ");
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

// The parts inside `parent` in the order they first ran, each followed by its own insides. A
// part is recorded when it ends, after the parts inside it, so `order` lists insides first.
void print_parts(const std::vector<std::string>& order, const std::map<std::string, double>& seconds,
                 const std::string& parent) {
    for (const std::string& path : order) {
        if (parent_of(path) != parent) continue;
        const int depth = int(std::count(path.begin(), path.end(), '/'));
        const std::string name = parent.empty() ? path : path.substr(parent.size() + 3);
        std::fprintf(out, "%*s%-*s %8.3f ms\n", 8 + 2 * depth, "", 48 - 2 * depth, name.c_str(),
                     1000.0 * seconds.at(path) / options.frames);
        print_parts(order, seconds, path);
    }
}

// With --breakdown: as many frames again, the clip's next ones, with every timed part of them
// recorded, printed as a tree of milliseconds per frame in the order the parts first ran.
void print_breakdown(Demo& demo) {
    if (!breakdown) return;
    std::vector<std::string> order;
    std::map<std::string, double> seconds;
    pass_timing::install({[] { glFinish(); },
                          [&](const std::string& path, double s) {
                              if (seconds.emplace(path, 0.0).second) order.push_back(path);
                              seconds[path] += s;
                          }});
    for (int i = 0; i < options.frames; ++i) render_clip_frame(demo, WARM_UP_FRAMES + options.frames + i);
    pass_timing::install({});
    print_parts(order, seconds, "");
}

// False when the show posted its quit (the music ended): the frames drew nothing.
bool show_still_running() {
    if (!quit_posted) return true;
    std::fprintf(out, "the show ended while being measured\n");
    return false;
}

int run_size(FrameSize size) {
    open_show(size, options.samples);
    out = quiet_show_output();
    const std::vector<TimelineEntry>& timeline = Demo::show_timeline();
    const double goal = goal_fps(size);
    std::fprintf(
        out, "# %dx%d, %d samples, %s: %d frames a case after %d unmeasured, each finished by glFinish\n",
        size.width, size.height, options.samples, gl_renderer().c_str(), options.frames, WARM_UP_FRAMES);
    GLint depth_bits = 0, stencil_bits = 0, accum_bits = 0, samples = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    glGetIntegerv(GL_ACCUM_RED_BITS, &accum_bits);
    glGetIntegerv(GL_SAMPLES, &samples);
    std::fprintf(out,
                 "# window: %d samples, depth %d bits, stencil %d bits, accumulation %d bits a channel\n",
                 samples, depth_bits, stencil_bits, accum_bits);
    if (goal > 0)
        std::fprintf(out, "# goal at this size: >= %.0f fps\n", goal);
    else
        std::fprintf(out, "# no goal at this size\n");

    {
        Demo bare(size.width, size.height, display_settings.aspect(), false, {});
        bare.reshape(size.width, size.height);
        bare.start();
        start_clip(*bare.music, 10.0f, 256.0f);
        print_figures(size, "-", "bare frame (clear + swap)", time_frames(bare));
        if (!show_still_running()) return 1;
    }
    if (timeline.empty()) {
        std::fprintf(out, "# the show's timeline has no rows yet\n");
        close_show();
        return 0;
    }

    Demo demo(size.width, size.height, display_settings.aspect(), false, timeline);
    demo.reshape(size.width, size.height);
    demo.start();
    for (size_t row = 0; timeline_rows && row < timeline.size(); ++row) {
        const TimelineEntry& entry = timeline[row];
        const float middle = (entry.start_beat + entry.end_beat) / 2;
        start_clip(*demo.music, middle, entry.end_beat - entry.start_beat);
        int active = 0;  // rows overlapping this one draw in its frame too
        for (const Scene* scene : demo.scenes) active += scene->is_active(middle) ? 1 : 0;
        char what[200];
        std::snprintf(what, sizeof what, "%s, beats %g-%g at %g (%d scenes drawn)",
                      scene_class_name(*demo.scenes[row]).c_str(), entry.start_beat, entry.end_beat, middle,
                      active);
        const double seconds = time_frames(demo);
        if (!show_still_running()) return 1;
        print_figures(size, std::to_string(row), what, seconds);
        print_breakdown(demo);
    }
    for (float beat : extra_beats) {
        start_clip(*demo.music, beat, 256.0f);
        std::string drawn;
        for (const Scene* scene : demo.scenes)
            if (scene->is_active(beat)) drawn += (drawn.empty() ? "" : ", ") + scene_class_name(*scene);
        char what[200];
        std::snprintf(what, sizeof what, "at %g: %s", beat, drawn.empty() ? "no scene" : drawn.c_str());
        const double seconds = time_frames(demo);
        if (!show_still_running()) return 1;
        print_figures(size, "at", what, seconds);
        print_breakdown(demo);
    }
    close_show();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!take_extra_beats(argc, argv, error) ||
        !parse_bench_options(argc, argv, DEFAULT_FRAMES, options, error)) {
        std::fprintf(stderr, "show_frames_benchmark: %s\n", error.c_str());
        return 2;
    }
    return run_each_size(options.sizes, run_size);
}
