/*
 * Turns the command line shared by the frame benchmarks into a BenchOptions. parse_bench_options
 * resets the options, reads the arguments as option and value pairs, and falls back on the default
 * sizes when no --size was given. parse_bench_command_line is the same parse that prints the error
 * itself, and goal_verdict labels a measured rate against its goal.
 */
#include "bench_options.h"

#include <cstdio>
#include <cstdlib>

namespace {

const std::vector<FrameSize> DEFAULT_SIZES = {{640, 360}, {1280, 720}};
constexpr int MAX_FRAMES = 1000000;
constexpr int MAX_SIDE = 16384;

// A whole number in [low, high] filling all of `text`.
bool parse_int(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // Refuses an empty number, trailing text such as "30x", and anything outside [low, high].
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = int(parsed);
    return true;
}

bool parse_size(const char* text, FrameSize& size) {
    int width = 0, height = 0;
    char rest = 0;
    // The trailing %c makes any text after the height count: "640x360" gives 2 and passes, while
    // "640x360p" gives 3 and is refused.
    if (std::sscanf(text, "%dx%d%c", &width, &height, &rest) != 2) return false;
    if (width < 1 || width > MAX_SIDE || height < 1 || height > MAX_SIDE) return false;
    size = {width, height};
    return true;
}

}  // namespace

bool parse_bench_options(int argc, char** argv, int default_frames, BenchOptions& options,
                         std::string& error) {
    // The reset starts `sizes` empty, so repeated --size values are the only sizes kept.
    options = BenchOptions{};
    options.frames = default_frames;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option takes a value, so a last word with nothing after it, or any flag not taken
        // out beforehand, is refused here.
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + option;
            return false;
        }
        const char* value = argv[++i];
        FrameSize size{};
        // A value out of range falls through to the "bad option" error instead of being clamped.
        if (option == "--frames" && parse_int(value, 1, MAX_FRAMES, options.frames)) continue;
        if (option == "--samples" && parse_int(value, 0, 16, options.samples)) continue;
        if (option == "--size" && parse_size(value, size)) {
            options.sizes.push_back(size);
            continue;
        }
        error = "bad option " + option + " " + value + " (--frames N, --size WxH, --samples N)";
        return false;
    }
    if (options.sizes.empty()) options.sizes = DEFAULT_SIZES;
    return true;
}

const char* goal_verdict(double fps, double goal) {
    if (goal <= 0) return "-";
    return fps >= goal ? "ok" : "below goal";
}

bool parse_bench_command_line(const char* program, int argc, char** argv, int default_frames,
                              BenchOptions& options) {
    std::string error;
    if (parse_bench_options(argc, argv, default_frames, options, error)) return true;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
}
