/*
 * Runs the Demo in capture mode with one pattern scene and checks the video file it writes: its
 * size, rate and frame count, sound that matches the track, pixel-exact frames, log text, capture
 * ranges, the quit at the end of the track, byte identity with a direct AviWriter run, and fatal
 * reports for failed writes or a refused compressor. PatternScene records each render and step in
 * static vectors, which the fixture clears before every test. The fixture opens one window at the
 * capture size for the whole suite and picks an uncompressed compressor. It also links the data
 * folder into a temporary folder, which each test makes current.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "ffmpeg_tools.h"
#include "platform/avi_file.h"
#include "read_back.h"
#include "report_capture.h"
#include "temp_folder.h"

namespace {

// Rows of 322 x 3 bytes are not a multiple of 4.
constexpr int CAPTURE_WIDTH = 322, CAPTURE_HEIGHT = 180;
// The log names the file without ".01" but it lands on disk with it, just as expected.avi below
// becomes expected.01.avi.
const char* const CAPTURED_FILE = "Tarvolin Moth System.01.avi";

// Draws a picture that changes every frame and differs by row and column, with marks at the ends
// of the rows, so a flipped, shifted or mis-strided frame cannot match the window.
class PatternScene : public Scene {
public:
    void init() override {}
    // The shade is taken before the count rises and cycles through seven values (0, 1/7, ... 6/7).
    // The white bar is placed after the count rises, so the first render puts it at x = 110, the
    // next at 120, and so on.
    void render() override {
        const float shade = float(renders % 7) / 7.0f;
        ++renders;
        // These records let the range tests compare what a partial capture shows with what a whole
        // capture shows.
        seconds_shown.push_back(music->get_seconds());
        beat_steps_shown.push_back(music->get_beat_step());
        // The scissor limits each glClear to one rectangle; without it every fill would clear the
        // whole window.
        glEnable(GL_SCISSOR_TEST);
        fill(0, 0, CAPTURE_WIDTH, CAPTURE_HEIGHT, shade, 0.2f, 1.0f - shade);
        fill(1, 2, 7, 5, 1.0f, 0.0f, 0.0f);
        fill(CAPTURE_WIDTH - 3, CAPTURE_HEIGHT - 9, 3, 9, 0.0f, 1.0f, 0.0f);
        fill(100 + renders * 10, 60, 13, 40, 1.0f, 1.0f, 1.0f);
        glDisable(GL_SCISSOR_TEST);
        // Reading comes after all drawing, so the kept bytes are the finished frame.
        if (keep_frames) frames_drawn.push_back(read_frame());
    }
    // Called for frames that are stepped but not drawn; drawn frames never reach this.
    void step() override { seconds_stepped.push_back(music->get_seconds()); }
    static inline int renders = 0;
    static inline std::vector<float> seconds_shown;
    static inline std::vector<float> beat_steps_shown;
    static inline std::vector<float> seconds_stepped;
    // Set, each frame drawn is kept as the writer takes frames (the scene draws last).
    static inline bool keep_frames = false;
    static inline std::vector<std::vector<uint8_t>> frames_drawn;

private:
    static void fill(int x, int y, int w, int h, float r, float g, float b) {
        glScissor(x, y, w, h);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Rows are 322 * 3 = 966 bytes; at the default pack alignment of 4 each row would be padded to
    // 968 bytes and overrun the buffer. The alignment goes back to 4 afterwards so later reads see
    // the default.
    static std::vector<uint8_t> read_frame() {
        std::vector<uint8_t> bgr(size_t(CAPTURE_WIDTH) * CAPTURE_HEIGHT * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, CAPTURE_WIDTH, CAPTURE_HEIGHT, GL_BGR, GL_UNSIGNED_BYTE, bgr.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return bgr;
    }
};

Scene* make_pattern_scene() { return new PatternScene; }

// The console log with each line's stamp taken off; fails the test for a line without one (the
// capture's lines are log lines: the local date and time, then the text).
std::string without_stamps(const std::string& log) {
    // Matches a stamp of date, time with milliseconds, then one space, anchored at the line start.
    static const std::regex stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} ");
    std::istringstream lines(log);
    std::string line, text;
    while (std::getline(lines, line)) {
        // A line without a stamp fails the test but is still appended, so the rest of the
        // comparison goes on.
        EXPECT_TRUE(std::regex_search(line, stamp)) << "no log line: " << line;
        text += std::regex_replace(line, stamp, "") + "\n";
    }
    return text;
}

class DemoCaptureTest : public DemoFixture {
protected:
    static void SetUpTestSuite() { open_test_window(CAPTURE_WIDTH, CAPTURE_HEIGHT); }

    void SetUp() override {
        DemoFixture::SetUp();
        PatternScene::renders = 0;
        PatternScene::seconds_shown.clear();
        PatternScene::beat_steps_shown.clear();
        PatternScene::seconds_stepped.clear();
        PatternScene::keep_frames = false;
        PatternScene::frames_drawn.clear();
        // Handler 0 at quality 100 keeps the frames raw, so decoded pixels can be compared exactly
        // and no codec must be present.
        capture_compressor_chooser = [](const AviWriter::Compressor&) {
            return std::optional<AviWriter::Compressor>(AviWriter::Compressor{0, 100});  // uncompressed
        };
        // The show's data stays reachable from the folder the video file goes to.
        char cwd[4096];
        // Tests make the temporary folder current, so without this link the Demo would not find
        // its data relative to the working folder.
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(symlink((std::string(cwd) + "/data").c_str(), folder.path("data").c_str()), 0);
    }
    void TearDown() override {
        // Both hooks are global; clearing them keeps one test's chooser or reporter from reaching
        // the next.
        capture_compressor_chooser = nullptr;
        capture_frame_reporter = nullptr;
        DemoFixture::TearDown();
    }

    // One scene spans beats 0 to 1000, so every frame these tests run draws the pattern.
    const std::vector<TimelineEntry> timeline = {{make_pattern_scene, 0, 1000}};
    TempFolder folder;
};

// 44100 Hz stereo at 30 frames per second gives 44100 * 2 / 30 = 2940 values per frame, or 1470
// sample frames.
TEST_F(DemoCaptureTest, TheFileHoldsEachFrameAsShownWithItsSoundAt30FramesPerSecond) {
    CurrentFolder current(folder.path());
    constexpr int FRAMES = 4;
    std::vector<int16_t> track;
    std::unique_ptr<BackBufferFrame> shown;
    {
        Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline);
        ASSERT_TRUE(SDL_GetVideoSurface()->w == CAPTURE_WIDTH && SDL_GetVideoSurface()->h == CAPTURE_HEIGHT);
        EXPECT_EQ(demo.frames_per_second, 30);
        EXPECT_EQ(demo.audio_values_per_frame, 2940u);
        demo.start();
        for (int i = 0; i < FRAMES; ++i) demo.render_frame();
        shown = std::make_unique<BackBufferFrame>(CAPTURE_WIDTH, CAPTURE_HEIGHT);
        EXPECT_EQ(demo.frame_number, FRAMES);
        // In capture mode the music clock advances exactly one thirtieth of a second per frame: 4
        // / 30 here.
        EXPECT_FLOAT_EQ(demo.music->get_seconds(), float(FRAMES) / 30.0f);
        EXPECT_FALSE(quit_posted);
        track.assign(demo.music->u16_buffer.get(), demo.music->u16_buffer.get() + FRAMES * 2940);
    }
    const std::string path = folder.path(CAPTURED_FILE);
    const auto info = probe(path);
    EXPECT_EQ(info.at("0.codec_type"), "video");
    EXPECT_EQ(info.at("0.width"), std::to_string(CAPTURE_WIDTH));
    EXPECT_EQ(info.at("0.height"), std::to_string(CAPTURE_HEIGHT));
    EXPECT_EQ(info.at("0.nb_read_frames"), std::to_string(FRAMES));
    EXPECT_EQ(info.at("0.r_frame_rate"), "30/1");
    EXPECT_EQ(info.at("1.codec_type"), "audio");
    EXPECT_EQ(info.at("1.sample_rate"), "44100");
    EXPECT_EQ(info.at("1.channels"), "2");
    EXPECT_EQ(decode_sound(path), track);  // FRAMES x 1470 sample frames of the track, from its start

    const std::vector<uint8_t> frame = decode_frame(path, FRAMES - 1);
    ASSERT_EQ(frame.size(), size_t(CAPTURE_WIDTH) * CAPTURE_HEIGHT * 3);
    int mismatches = 0;
    for (int y = 0; y < CAPTURE_HEIGHT; ++y) {
        for (int x = 0; x < CAPTURE_WIDTH; ++x) {
            // The decoded frame's rows run opposite to the window's y, hence the row
            // CAPTURE_HEIGHT - 1 - y. Its bytes are blue, green, red.
            const uint8_t* bgr = &frame[(size_t(CAPTURE_HEIGHT - 1 - y) * CAPTURE_WIDTH + size_t(x)) * 3];
            const Rgb rgb = shown->at(x, y);
            if (rgb.r != bgr[2] || rgb.g != bgr[1] || rgb.b != bgr[0]) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// A window manager may resize the window while a capture runs: the frames keep the capture's size,
// and so do the scenes' viewports.
TEST_F(DemoCaptureTest, AResizedWindowLeavesTheCaptureItsSize) {
    CurrentFolder current(folder.path());
    Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline);
    demo.start();
    demo.render_frame();
    demo.reshape(CAPTURE_WIDTH / 2, CAPTURE_HEIGHT / 3);  // as an SDL_VIDEORESIZE reaches it
    demo.render_frame();
    // After the reshape the Demo and its scene still report the capture's size, not the halved and
    // thirded window.
    EXPECT_EQ(demo.width, CAPTURE_WIDTH);
    EXPECT_EQ(demo.height, CAPTURE_HEIGHT);
    EXPECT_EQ(demo.scenes[0]->window_width, CAPTURE_WIDTH);
    EXPECT_EQ(demo.scenes[0]->window_height, CAPTURE_HEIGHT);
    // Both frames, the one before the reshape and the one after, must be in the file.
    ASSERT_TRUE(demo.finish_capture());
    EXPECT_EQ(probe(folder.path(CAPTURED_FILE)).at("0.nb_read_frames"), "2");
}

TEST_F(DemoCaptureTest, TheLastFramesCarryWhatIsLeftOfTheTrackAndTheEndPostsOneQuit) {
    CurrentFolder current(folder.path());
    std::vector<int16_t> tail;
    std::string expected_log = "Dumping to video file Tarvolin Moth System.avi\n";
    testing::internal::CaptureStdout();
    {
        Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline);
        demo.start();
        const uint32_t total = demo.music->num_samples;
        // For example, total = 10 * 2940 + 1000 gives last = 10: frame 9 is full and frame 10
        // carries 1000 values. Starting one frame early, with the music seeked to that frame's
        // moment, covers a full frame, the partial one and the end.
        const int last = int((total - 1) / 2940);  // the last frame with sound
        ASSERT_NE(total % 2940, 0u) << "the track should end inside a frame";
        demo.frame_number = last - 1;
        demo.music->seek_seconds(double(last - 1) / 30.0);
        int frames = 0;
        // The cap of 10 keeps the loop finite if no quit is ever posted.
        while (!quit_posted && frames < 10) {
            demo.render_frame();
            ++frames;
        }
        EXPECT_TRUE(quit_posted);
        EXPECT_LE(frames, 3);
        for (int frame = last - 1; frame < last - 1 + frames; ++frame) {
            const uint64_t offset = uint64_t(frame) * 2940;
            // Mirrors the slice rule: a full 2940 values while they last, then the remainder, then
            // zero for any frame past the track.
            const uint64_t count = offset >= total ? 0 : std::min<uint64_t>(2940, total - offset);
            expected_log += "Dumped frame " + std::to_string(frame) + " and wrote " + std::to_string(count) +
                            " samples of audio\n";
        }
        expected_log += "  Finished dumping, quit event posted\n";
        EXPECT_EQ(pending_quit_events(), 1);
        demo.render_frame();  // draws nothing and posts no second quit
        EXPECT_EQ(pending_quit_events(), 1);
        tail.assign(demo.music->u16_buffer.get() + size_t(last - 1) * 2940,
                    demo.music->u16_buffer.get() + total);
    }
    // Flushing before the capture is read makes sure no buffered lines are missing from the
    // comparison.
    std::fflush(stdout);
    EXPECT_EQ(without_stamps(testing::internal::GetCapturedStdout()),
              expected_log + "Finished AVI writing\n");
    EXPECT_EQ(decode_sound(folder.path(CAPTURED_FILE)), tail);
}

TEST_F(DemoCaptureTest, ARangeStartsAtItsFirstFrameInPictureAndSoundAndEndsAfterItsLast) {
    CurrentFolder current(folder.path());
    constexpr int FIRST = 45, END = 48;
    std::vector<std::pair<int, uint32_t>> reported;
    // With a reporter set, the per-frame "Dumped frame" lines go to it instead of the log.
    capture_frame_reporter = [&](int frame, uint32_t values) { reported.emplace_back(frame, values); };
    std::vector<int16_t> track;
    testing::internal::CaptureStdout();
    {
        Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline);
        demo.set_capture_range(FIRST, END);
        demo.start();
        int frames = 0;
        while (!quit_posted && frames < 10) {
            demo.render_frame();
            ++frames;
        }
        EXPECT_EQ(frames, END - FIRST);
        EXPECT_EQ(pending_quit_events(), 1);
        track.assign(demo.music->u16_buffer.get() + FIRST * 2940, demo.music->u16_buffer.get() + END * 2940);
    }
    std::fflush(stdout);
    const std::string log = without_stamps(testing::internal::GetCapturedStdout());
    // The replay time changes from run to run, so it is replaced with T before the comparison.
    EXPECT_EQ(std::regex_replace(log, std::regex(" in [0-9]+\\.[0-9]{2} s\n"), " in T s\n"),
              "Dumping to video file Tarvolin Moth System.avi\n"
              "Replaying 45 frames before the first\n"
              "Replayed 45 frames before the first in T s\n"
              "  Finished dumping, quit event posted\n"
              "Finished AVI writing\n");  // the frames went to the reporter instead
    // Only frames 45 to 47 are reported, each with a full 2940 values; the 45 replayed frames are
    // not.
    const std::vector<std::pair<int, uint32_t>> expected_reports = {{45, 2940}, {46, 2940}, {47, 2940}};
    EXPECT_EQ(reported, expected_reports);
    ASSERT_EQ(PatternScene::seconds_shown.size(), size_t(END - FIRST));
    for (int i = 0; i < END - FIRST; ++i)
        EXPECT_NEAR(PatternScene::seconds_shown[size_t(i)], double(FIRST + i) / 30.0, 1e-4) << "frame " << i;

    const std::string path = folder.path(CAPTURED_FILE);
    EXPECT_EQ(probe(path).at("0.nb_read_frames"), std::to_string(END - FIRST));
    EXPECT_EQ(decode_sound(path), track);
}

TEST_F(DemoCaptureTest, FramesBeforeARangeAreSteppedAsAWholeCaptureDrawsThemSoItsFramesSeeTheSameTempo) {
    CurrentFolder current(folder.path());
    constexpr int FIRST = 45, END = 48;
    // Each run clears the records and the quit flag, silences the per-frame log with an empty
    // reporter, and renders until the quit is posted.
    const auto capture = [&](int first) {
        PatternScene::seconds_shown.clear();
        PatternScene::beat_steps_shown.clear();
        PatternScene::seconds_stepped.clear();
        capture_frame_reporter = [](int, uint32_t) {};
        quit_posted = false;
        Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline);
        demo.set_capture_range(first, END);
        demo.start();
        while (!quit_posted) demo.render_frame();
    };
    // A whole capture draws all 48 frames and steps none.
    capture(0);
    const std::vector<float> whole_seconds = PatternScene::seconds_shown;
    const std::vector<float> whole_beat_steps = PatternScene::beat_steps_shown;
    ASSERT_EQ(whole_seconds.size(), size_t(END));
    EXPECT_TRUE(PatternScene::seconds_stepped.empty());

    capture(FIRST);
    // Each frame before the range once, in order, at its own moment; nothing drawn.
    EXPECT_EQ(PatternScene::seconds_stepped,
              std::vector<float>(whole_seconds.begin(), whole_seconds.begin() + FIRST));
    EXPECT_EQ(PatternScene::seconds_shown,
              std::vector<float>(whole_seconds.begin() + FIRST, whole_seconds.end()));
    // The beat step averages the last ten frames: right from the range's first frame.
    EXPECT_EQ(PatternScene::beat_steps_shown,
              std::vector<float>(whole_beat_steps.begin() + FIRST, whole_beat_steps.end()));
    // A positive beat step shows the ten-frame average already has history at the range's first
    // frame.
    EXPECT_GT(PatternScene::beat_steps_shown.front(), 0.0f);
}

TEST_F(DemoCaptureTest, TheFileIsByteForByteWhatWritingEachFrameAndItsSoundInTurnMakes) {
    CurrentFolder current(folder.path());
    // More frames than the read-back ring and the writer's queue hold together.
    constexpr int FRAMES = 9, QUALITY = 90;
    PatternScene::keep_frames = true;
    // The comparison is made once with raw frames and once with Motion JPEG.
    for (const uint32_t handler : {0u, platform::avi::HANDLER_MJPEG}) {
        SCOPED_TRACE(handler == 0 ? "uncompressed" : "Motion JPEG");
        PatternScene::frames_drawn.clear();
        capture_compressor_chooser = [handler](const AviWriter::Compressor&) {
            return std::optional<AviWriter::Compressor>(AviWriter::Compressor{handler, QUALITY});
        };
        AviWriter expected;
        ASSERT_TRUE(expected.open(folder.path("expected.avi"), 30.0f, handler, QUALITY));
        expected.set_video_size(CAPTURE_WIDTH, CAPTURE_HEIGHT);
        {
            Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline);
            demo.start();
            for (int i = 0; i < FRAMES; ++i) demo.render_frame();
            // The same frames and sound, each written as soon as it is drawn.
            expected.set_audio_format(demo.music->wave_format);
            ASSERT_EQ(PatternScene::frames_drawn.size(), size_t(FRAMES));
            for (int frame = 0; frame < FRAMES; ++frame) {
                ASSERT_TRUE(expected.write_video_frame(PatternScene::frames_drawn[size_t(frame)].data()));
                // The pointer advances 2940 int16 values per frame while 1470 counts stereo sample
                // frames, so both describe the same slice.
                ASSERT_TRUE(expected.write_audio(demo.music->u16_buffer.get() + frame * 2940, 1470));
            }
            ASSERT_TRUE(expected.close());
        }
        const std::vector<uint8_t> captured = read_file_bytes(folder.path(CAPTURED_FILE));
        const std::vector<uint8_t> written = read_file_bytes(folder.path("expected.01.avi"));
        // 5880 bytes is the sound of one frame (2940 two-byte values), so the file must hold more
        // than the sound alone.
        EXPECT_GT(written.size(), size_t(FRAMES) * 5880);
        ASSERT_EQ(captured.size(), written.size());
        // On a difference, the message gives the offset of the first byte that differs.
        EXPECT_TRUE(captured == written)
            << "first difference at byte "
            << std::mismatch(captured.begin(), captured.end(), written.begin()).first - captured.begin();
    }
}

TEST_F(DemoCaptureTest, AFailedWriteEndsTheRunWithAFatalReportFromTheFrameLoop) {
    CurrentFolder current(folder.path());
    // The file takes its headers' space and then no frame: the disk is full.
    ASSERT_EQ(symlink("/dev/full", folder.path(CAPTURED_FILE).c_str()), 0);
    int frames = 0;
    // The capture_report helper runs the block and returns the fatal report raised inside it.
    const FatalReport report = capture_report([&] {
        Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline);
        demo.start();
        for (; frames < 30; ++frames) demo.render_frame();
        // If no write failed while frames were rendered, waiting here for the queued writes would
        // raise the report at the end instead.
        demo.finish_capture_writes();
    });
    EXPECT_EQ(report_message(report), "Failed assert success");
    EXPECT_TRUE(reported_from(report, "src\\scenes\\scenes.cpp"));
    EXPECT_LT(frames, 30) << "reported at a later frame, not only at the end";
}

TEST_F(DemoCaptureTest, WithoutAChosenCompressorTheRunEndsBeforeTheFirstFrame) {
    CurrentFolder current(folder.path());
    // Covers both ways of having no compressor: no chooser at all, and a chooser that returns an
    // empty optional.
    const std::vector<AviWriter::CompressorChooser> choosers = {
        nullptr, [](const AviWriter::Compressor&) { return std::optional<AviWriter::Compressor>(); }};
    for (const auto& chooser : choosers) {
        capture_compressor_chooser = chooser;
        const FatalReport report =
            capture_report([&] { Demo demo(CAPTURE_WIDTH, CAPTURE_HEIGHT, 16.0f / 9, true, timeline); });
        EXPECT_EQ(report_message(report), "Failed to open video file Tarvolin Moth System.avi");
        EXPECT_TRUE(reported_from(report, "src\\scenes\\scenes.cpp"));
        // Not a single frame is rendered before the report.
        EXPECT_EQ(PatternScene::renders, 0);
    }
}

}  // namespace
