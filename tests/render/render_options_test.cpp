/*
 * Tests parse_render_options, the frame, quality and rate-factor values derived from its result,
 * and the progress_line formatter. Arguments go through a helper that adds a program name;
 * parsed() turns any parse error into a recorded failure and returns default options so the
 * remaining expectations still run. Tables cover defaults, both spellings of each option, seconds
 * to frames, quality to H264 rate factor, one-line error messages, and the progress line's content
 * and width.
 */
#include "render_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress_bar.h"

namespace {

std::variant<RenderOptions, std::string> parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tarvolin-render");
    return parse_render_options(int(arguments.size()), arguments.data());
}

// For arguments that must parse: the test is marked failed but keeps going.
RenderOptions parsed(std::vector<const char*> arguments) {
    const auto result = parse(arguments);
    // ADD_FAILURE records the problem without returning, so a default RenderOptions comes back and
    // later checks still report.
    if (const auto* problem = std::get_if<std::string>(&result)) ADD_FAILURE() << *problem;
    return std::holds_alternative<RenderOptions>(result) ? std::get<RenderOptions>(result) : RenderOptions{};
}

TEST(RenderOptions, DefaultsRenderTheWholeShowAt1280x720InMotionJpeg) {
    const RenderOptions options = parsed({});
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    EXPECT_EQ(options.codec, RenderOptions::Codec::MOTION_JPEG);
    EXPECT_EQ(options.compressor_quality(), 90);
    EXPECT_EQ(options.output, ".");
    EXPECT_FALSE(options.codec_given);
    EXPECT_FALSE(options.overwrite);
    EXPECT_FALSE(options.quiet);
    EXPECT_FALSE(options.use_display);
    EXPECT_EQ(options.first_frame(), 0);
    // With no --to given, end_frame() is -1.
    EXPECT_EQ(options.end_frame(), -1);
    EXPECT_EQ(options.seed, 1u);
    EXPECT_FALSE(options.help);
}

// 1.5 s and 3 s become frames 45 and 90 at 30 per second; "out dir" checks that a value with a
// space is kept whole in both forms.
TEST(RenderOptions, EveryOptionTakesItsValueSeparatelyOrAfterAnEqualsSign) {
    for (const auto& arguments : std::vector<std::vector<const char*>>{
             {"--size", "320x181", "--from", "1.5", "--to", "3", "--codec", "raw", "--quality", "7",
              "--output", "out dir", "--seed", "4021"},
             {"--size=320x181", "--from=1.5", "--to=3", "--codec=raw", "--quality=7", "--output=out dir",
              "--seed=4021"}}) {
        const RenderOptions options = parsed(arguments);
        EXPECT_EQ(options.width, 320);
        EXPECT_EQ(options.height, 181);
        EXPECT_EQ(options.first_frame(), 45);
        EXPECT_EQ(options.end_frame(), 90);
        EXPECT_EQ(options.codec, RenderOptions::Codec::UNCOMPRESSED);
        EXPECT_EQ(options.compressor_quality(), 7);
        EXPECT_EQ(options.output, "out dir");
        EXPECT_TRUE(options.codec_given);
        EXPECT_EQ(options.seed, 4021u);
    }
    EXPECT_EQ(parsed({"--codec", "ask"}).codec, RenderOptions::Codec::ASK);
    EXPECT_EQ(parsed({"--codec=h264"}).codec, RenderOptions::Codec::H264);
    // A repeated option takes its last value.
    EXPECT_EQ(parsed({"--codec", "raw", "--codec", "mjpeg"}).codec, RenderOptions::Codec::MOTION_JPEG);
    EXPECT_EQ(parsed({"-o", "clip.mp4"}).output, "clip.mp4");
    for (const char* flag : {"-y", "--overwrite"}) EXPECT_TRUE(parsed({flag}).overwrite) << flag;
    for (const char* flag : {"-q", "--quiet"}) EXPECT_TRUE(parsed({flag}).quiet) << flag;
    EXPECT_TRUE(parsed({"--display"}).use_display);
    EXPECT_TRUE(parsed({"--help"}).help);
    EXPECT_TRUE(parsed({"-h"}).help);
    EXPECT_TRUE(parsed({"--version"}).version);
    // --help sets only help, not version.
    EXPECT_FALSE(parsed({"--help"}).version);
}

// Rounding is to the nearest frame: 0.049 s is 1.47 frames, giving 1, and 0.051 s is 1.53, giving
// 2; 10.034 s is 301.02, giving 301.
TEST(RenderOptions, SecondsBecomeTheNearestFrameAt30PerSecond) {
    const struct {
        const char *from, *to;
        int first, end;
    } cases[] = {{"0", "2", 0, 60},
                 {"0.049", "0.051", 1, 2},
                 {"10", "10.034", 300, 301},
                 {"100.5", "101", 3015, 3030}};
    for (const auto& c : cases) {
        const RenderOptions options = parsed({"--from", c.from, "--to", c.to});
        EXPECT_EQ(options.first_frame(), c.first) << c.from;
        EXPECT_EQ(options.end_frame(), c.end) << c.to;
    }
}

// No --quality, 66 and 67 all give 18; at the ends 100 gives 1 and 1 gives 51, with 99 and 2 one
// step in from each.
TEST(RenderOptions, QualityBecomesTheH264RateFactor) {
    const struct {
        const char* quality;  // null: no --quality
        int crf;
    } cases[] = {{nullptr, 18}, {"66", 18}, {"67", 18}, {"100", 1},
                 {"99", 2},     {"1", 51},  {"2", 50},  {"90", 6}};
    for (const auto& c : cases) {
        std::vector<const char*> arguments = {"--codec", "h264"};
        // Only rows with a quality add the option, so the null row tests the default.
        if (c.quality) arguments.insert(arguments.end(), {"--quality", c.quality});
        EXPECT_EQ(parsed(arguments).h264_crf(), c.crf) << (c.quality ? c.quality : "no --quality");
    }
}

// The last row fails because 2.01 s is 60.3 frames, which rounds to frame 60, the same as --from
// 2.
TEST(RenderOptions, BadOptionsAreNamedInOneLine) {
    const struct {
        std::vector<const char*> arguments;
        const char* problem;
    } cases[] = {
        {{"--sise", "1x1"}, "unknown option '--sise'"},
        {{"video.avi"}, "unknown option 'video.avi'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "1280"}, "bad value '1280' for --size"},
        {{"--size", "0x720"}, "bad value '0x720' for --size"},
        {{"--size", "1280x-720"}, "bad value '1280x-720' for --size"},
        {{"--size", "9000x720"}, "bad value '9000x720' for --size"},
        {{"--from", "-1"}, "bad value '-1' for --from"},
        {{"--to", "2s"}, "bad value '2s' for --to"},
        {{"--to", "nan"}, "bad value 'nan' for --to"},
        {{"--codec", "h265"}, "bad value 'h265' for --codec"},
        {{"--quality", "0"}, "bad value '0' for --quality"},
        {{"--quality", "101"}, "bad value '101' for --quality"},
        {{"--quality", "9.5"}, "bad value '9.5' for --quality"},
        {{"--output="}, "bad value '' for --output"},
        {{"-o"}, "--output needs a value"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"--seed", "-3"}, "bad value '-3' for --seed"},
        {{"--seed", "1e3"}, "bad value '1e3' for --seed"},
        {{"--from", "3", "--to", "2"}, "--to must come at least one frame (1/30 s) after --from"},
        {{"--from", "2", "--to", "2.01"}, "--to must come at least one frame (1/30 s) after --from"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.problem;
        const std::string& problem = std::get<std::string>(result);
        // rfind with position 0 tests for a prefix, so a message may add detail after the expected
        // text, but it must stay on one line.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
}

// Arguments are frames done, total, seconds elapsed and columns: 25 frames in 2.5 s is 10.0 fps,
// leaving 75 frames, or 7.5 s, shown as 0:08; at 80 columns the bar is 40 wide, so 25% fills 10.
TEST(ProgressLine, ShowsTheShareDoneTheRateAndTheTimeLeft) {
    // With no time elapsed the rate and time left are shown as dashes.
    EXPECT_EQ(progress_line(0, 100, 0.0, 80),
              "[" + std::string(40, '-') + "] 0/100 frames  -- fps  --:-- left");
    EXPECT_EQ(progress_line(25, 100, 2.5, 80),
              "[" + std::string(10, '#') + std::string(30, '-') + "] 25/100 frames  10.0 fps  0:08 left");
    EXPECT_EQ(progress_line(100, 100, 4.0, 80),
              "[" + std::string(40, '#') + "] 100/100 frames  25.0 fps  0:00 left");
    // 1 frame a second, 3999 left: over an hour.
    EXPECT_NE(progress_line(1, 4000, 1.0, 80).find("1.0 fps  1:06:39 left"), std::string::npos);
    // More frames than announced (the end of the track is found by the last one) stay at the total.
    EXPECT_NE(progress_line(105, 100, 1.0, 80).find("100/100 frames"), std::string::npos);
}

// Even at 5 columns the done count "1234/" survives; at 60 the bar is still there, starting the
// line.
TEST(ProgressLine, FitsTheTerminalWidth) {
    for (int columns : {120, 80, 60, 40, 20, 5}) {
        const std::string line = progress_line(1234, 3180, 50.0, columns);
        EXPECT_LE(int(line.size()), columns) << line;
        EXPECT_NE(line.find("1234/"), std::string::npos) << line;
    }
    EXPECT_EQ(progress_line(1234, 3180, 50.0, 60).front(), '[');
}

}  // namespace
