/*
 * Parses the command line into RenderOptions and turns its seconds and quality into frame numbers
 * and codec settings. Each argument is a name with an inline value or the next argument as its
 * value. Flags set their bool members through pointers to members, and valued options are checked
 * against their ranges. The first problem found ends parsing with a one-line message. The check of
 * --to against --from runs only after every argument is read, so their order on the line does not
 * matter.
 */
#include "render_options.h"

#include <cmath>
#include <map>
#include <optional>

#include "main/command_values.h"

namespace {

constexpr int MAX_SIDE = 8192;
constexpr int32_t DEFAULT_COMPRESSOR_QUALITY = 90;
constexpr int DEFAULT_H264_CRF = 18;
constexpr int WORST_H264_CRF = 51;

// Rounds to the nearest frame at 30 per second: 2.5 s gives frame 75, and 0.02 s (0.6 of a frame)
// gives frame 1.
int frame_at(double seconds) { return int(std::lround(seconds * RENDER_FRAMES_PER_SECOND)); }

}  // namespace

int RenderOptions::first_frame() const { return frame_at(from_seconds); }

// A negative to_seconds, the default -1, means no --to was given and is passed on as -1.
int RenderOptions::end_frame() const { return to_seconds < 0 ? -1 : frame_at(to_seconds); }

int32_t RenderOptions::compressor_quality() const { return quality.value_or(DEFAULT_COMPRESSOR_QUALITY); }

// Integer division rounds down: quality 66 gives 51 - 33 = 18, quality 1 gives 51 - 0 = 51, and
// quality 100 gives 1.
int RenderOptions::h264_crf() const { return quality ? WORST_H264_CRF - *quality / 2 : DEFAULT_H264_CRF; }

std::variant<RenderOptions, std::string> parse_render_options(int argc, const char* const* argv) {
    // Options that take no value, each setting its bool member to true; repeating one sets it
    // again.
    static const std::map<std::string, bool RenderOptions::*> flags = {
        {"-y", &RenderOptions::overwrite},
        {"--overwrite", &RenderOptions::overwrite},
        {"-q", &RenderOptions::quiet},
        {"--quiet", &RenderOptions::quiet},
        {"--display", &RenderOptions::use_display},
    };
    RenderOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // A value given inline with the name, if take_inline_value finds one; otherwise the next
        // argument is taken further down.
        std::optional<std::string> value = take_inline_value(name);
        // Help and version are only recorded, and parsing goes on, so a later bad option still
        // makes the result an error.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        if (const auto flag = flags.find(name); flag != flags.end()) {
            if (value) return name + " takes no value";
            options.*(flag->second) = true;
            continue;
        }
        // -o is renamed first, so the checks and the messages below all speak of --output.
        if (name == "-o") name = "--output";
        if (name != "--size" && name != "--from" && name != "--to" && name != "--codec" &&
            name != "--quality" && name != "--output" && name != "--seed")
            return "unknown option '" + name + "'";
        if (!value) {
            // A valued option given as the last argument has nothing to take; otherwise the next
            // argument is consumed as the value even if it starts with "-".
            if (i + 1 >= argc) return name + " needs a value";
            value = argv[++i];
        }
        const std::string bad = "bad value '" + *value + "' for " + name;
        if (name == "--size") {
            const auto size = parse_size(*value, MAX_SIDE);
            if (!size) return bad + " (expected WIDTHxHEIGHT, 1 to 8192 each)";
            options.width = size->first;
            options.height = size->second;
        } else if (name == "--from" || name == "--to") {
            const auto seconds = parse_seconds(*value);
            if (!seconds) return bad + " (expected seconds of music, 0 or more)";
            (name == "--from" ? options.from_seconds : options.to_seconds) = *seconds;
        } else if (name == "--codec") {
            // Recorded apart from the codec itself, because the output's extension must then agree
            // with it.
            options.codec_given = true;
            if (*value == "mjpeg")
                options.codec = RenderOptions::Codec::MOTION_JPEG;
            else if (*value == "raw")
                options.codec = RenderOptions::Codec::UNCOMPRESSED;
            else if (*value == "ask")
                options.codec = RenderOptions::Codec::ASK;
            else if (*value == "h264")
                options.codec = RenderOptions::Codec::H264;
            else
                return bad + " (expected mjpeg, raw, ask or h264)";
        } else if (name == "--quality") {
            const auto quality = parse_whole_number(*value);
            // Values outside 1 to 100 are refused, which keeps h264_crf between 1 and 51.
            if (!quality || *quality < 1 || *quality > 100) return bad + " (expected 1 to 100)";
            options.quality = int32_t(*quality);
        } else if (name == "--seed") {
            const auto seed = parse_whole_number(*value);
            if (!seed) return bad + " (expected a whole number, 0 to 999999999)";
            options.seed = uint32_t(*seed);
        } else {
            // An empty value is refused; any other string is kept as given, and whether it names a
            // file or a folder is decided later.
            if (value->empty()) return bad;
            options.output = *value;
        }
    }
    // --from 1 --to 1.02 gives frames 30 and 31 and is accepted; --to 1.01 gives 30 and 30 and is
    // refused.
    if (options.to_seconds >= 0 && options.end_frame() <= options.first_frame())
        return "--to must come at least one frame (1/30 s) after --from";
    return options;
}

// The numbers in this text (8192, 90, 18, 51, 30 frames per second) repeat the constants above and
// must change with them.
std::string render_usage() {
    return "Usage: tarvolin-render [options]\n"
           "Renders the show with its sound track, 30 frames per second, to a video file: by default\n"
           "\"Tarvolin Moth System.01.avi\" (then .02 ...) in the current folder, or the file named\n"
           "with --output. It draws on a private Xvfb server of its own, so that nothing on the\n"
           "desktop can touch the frames, and never asks anything (except --codec ask). Every failure\n"
           "ends the run with one line on stderr and status 1; Ctrl+C or kill ends it with a\n"
           "finished file of the frames written so far, or none, and status 130.\n"
           "\n"
           "  --size WxH       window and video size (default 1280x720; even sides for h264)\n"
           "  --from S         start at S seconds of music (default 0), with the frames a render\n"
           "                   from the start draws there\n"
           "  --to S           stop before S seconds of music (default: the end of the show)\n"
           "  --codec C        mjpeg (default), raw (uncompressed) or ask (a dialog; needs a display):\n"
           "                   AVI with 16-bit PCM sound; h264: MP4 with H.264 (yuv420p) and AAC sound\n"
           "                   (192 kb/s), its index at the front, ready to share. Without --codec the\n"
           "                   file name's extension picks it; one that disagrees is refused\n"
           "  --quality Q      compression quality, 1 to 100 (default 90); for h264 it sets x264's\n"
           "                   constant rate factor to 51 - Q/2 rounded down (Q 100: 1, Q 1: 51; lower\n"
           "                   is better and larger); without --quality h264 uses 18 (as Q 66)\n"
           "  -o, --output PATH  a file: NAME.mp4 (H.264 and AAC) or NAME.avi (Motion JPEG; past\n"
           "                   1.8 GB the pieces NAME.02.avi, NAME.03.avi ...); or a folder (one that\n"
           "                   exists, or a name ending in / or without an extension), made if\n"
           "                   missing, for the files named above (default: the current folder)\n"
           "  -y, --overwrite  replace an existing video file (without it the run refuses)\n"
           "  --seed N         seed of the show's random numbers, so that captures repeat (default 1)\n"
           "  --display        draw on the X display of $DISPLAY (its graphics card), into an\n"
           "                   off-screen picture of the video's size, instead of a private server\n"
           "  -q, --quiet      print nothing but errors\n"
           "  -h, --help       this text\n"
           "  --version        the version\n";
}
