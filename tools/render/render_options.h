#pragma once
// The capture runner's command line. Parsing is pure (no display, no files), so it is tested alone.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

constexpr uint32_t DEFAULT_RENDER_SEED = 1;

struct RenderOptions {
    enum class Codec { MOTION_JPEG, UNCOMPRESSED, ASK, H264 };

    int width = 1280, height = 720;
    double from_seconds = 0.0;
    double to_seconds = -1.0;  // -1: to the end of the show
    Codec codec = Codec::MOTION_JPEG;
    bool codec_given = false;        // --codec was given: the output's extension must agree
    std::optional<int32_t> quality;  // 1-100; unset: each codec's default
    // A file (its extension, .avi or .mp4, picks the codec) or a folder (one that exists, a name
    // ending in "/" or one without an extension) for the show's own file names.
    std::string output = ".";
    bool overwrite = false;    // an existing file is replaced instead of refused
    bool quiet = false;        // nothing but errors is printed
    bool use_display = false;  // draws on $DISPLAY (off screen) instead of a private X server
    // Seeds the show's generator where the show seeds it with the clock, so that two captures draw
    // alike.
    uint32_t seed = DEFAULT_RENDER_SEED;
    bool help = false;
    bool version = false;

    // The frames to capture at 30 per second: [first_frame, end_frame); end_frame -1 runs to the
    // end of the track.
    int first_frame() const;
    int end_frame() const;
    // The AVI compressor's quality: --quality, or 90.
    int32_t compressor_quality() const;
    // x264's constant rate factor: 51 - quality / 2, rounded down (1 for 100, 51 for 1), or 18
    // without --quality (as quality 66 gives).
    int h264_crf() const;
};

constexpr int RENDER_FRAMES_PER_SECOND = 30;

// The options, or a one-line description of what is wrong with them.
std::variant<RenderOptions, std::string> parse_render_options(int argc, const char* const* argv);

// The text of --help.
std::string render_usage();
