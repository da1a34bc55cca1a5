// The video writer's files read back by ffprobe and ffmpeg.
#include "util/avi/avi_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ffmpeg_tools.h"
#include "temp_folder.h"
#include "writer_fixtures.h"

using platform::avi::HANDLER_MJPEG;

// Handler 0 and HANDLER_UNCOMPRESSED both give raw video; MJPEG gives mjpeg.
TEST(AviWriter, FilesHoldThirtyFramesASecondAndStereoSound) {
    struct Case {
        uint32_t handler;
        const char* codec;
    };
    for (const Case& c : {Case{0, "rawvideo"}, Case{platform::avi::HANDLER_UNCOMPRESSED, "rawvideo"},
                          Case{HANDLER_MJPEG, "mjpeg"}}) {
        SCOPED_TRACE(c.codec);
        TempFolder folder("tms-avi");
        AviWriter writer;
        // The last argument is the quality offered to the compressor.
        ASSERT_TRUE(writer.open(folder.path("capture.avi"), 30.0f, c.handler, 90));
        Capture capture(writer, 64, 48);
        // Fifteen frames at 30 a second last 0.5 s.
        for (int frame = 0; frame < 15; ++frame) capture.write_frame(frame);
        ASSERT_TRUE(writer.close());

        // The writer puts ".01" before the extension, even with no split.
        std::map<std::string, std::string> streams = probe(folder.path("capture.01.avi"));
        EXPECT_EQ(streams["0.codec_type"], "video");
        EXPECT_EQ(streams["0.codec_name"], c.codec);
        EXPECT_EQ(streams["0.r_frame_rate"], "30/1");
        EXPECT_EQ(streams["0.nb_read_frames"], "15");
        EXPECT_EQ(streams["0.width"], "64");
        EXPECT_EQ(streams["0.height"], "48");
        EXPECT_EQ(streams["1.codec_type"], "audio");
        EXPECT_EQ(streams["1.codec_name"], "pcm_s16le");
        EXPECT_EQ(streams["1.sample_rate"], "44100");
        EXPECT_EQ(streams["1.channels"], "2");
        // Allows 0.02 s either way for how ffprobe rounds the duration.
        EXPECT_NEAR(std::atof(streams["format.duration"].c_str()), 0.5, 0.02);
        // The sound comes back sample for sample, for all 15 frames.
        EXPECT_EQ(decode_sound(folder.path("capture.01.avi")), capture.sound_of(0, 15));
    }
}

TEST(AviWriter, UncompressedFramesComeBackAsWritten) {
    // 33 and 17 pixels give rows of 99 and 51 bytes, which the file pads to 100 and 52.
    for (auto size : {std::pair{64, 48}, {33, 5}, {17, 9}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        TempFolder folder("tms-avi");
        AviWriter writer;
        ASSERT_TRUE(writer.open(folder.path("raw"), 30.0f, 0, 100));
        Capture capture(writer, size.first, size.second);
        for (int frame = 0; frame < 3; ++frame) capture.write_frame(frame);
        ASSERT_TRUE(writer.close());
        // Checks the first frame and a later one, so more than the first chunk is verified.
        for (int frame : {0, 2}) {
            EXPECT_EQ(decode_frame(folder.path("raw.01.avi"), frame),
                      top_down(capture.frame(frame), size.first))
                << frame;
        }
    }
}

TEST(AviWriter, MjpegFramesComeBackCloseToWritten) {
    TempFolder folder("tms-avi");
    AviWriter writer;
    // Quality 95 keeps the JPEG loss well under the error bound below.
    ASSERT_TRUE(writer.open(folder.path("jpeg.avi"), 30.0f, HANDLER_MJPEG, 95));
    const int width = 64, height = 48;
    std::vector<uint8_t> gradient(size_t(width) * height * 3);
    // Blue grows along the bottom-up rows and red to the right: a swapped channel or a flipped
    // image is far off.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &gradient[(size_t(y) * width + x) * 3];
            // Byte 0 grows with the row (0 to 235) and byte 2 with the column (0 to 252); byte 1
            // stays at 100.
            pixel[0] = uint8_t(y * 5);
            pixel[1] = 100;
            pixel[2] = uint8_t(x * 4);
        }
    }
    writer.set_video_size(width, height);
    ASSERT_TRUE(writer.write_video_frame(gradient.data()));
    ASSERT_TRUE(writer.close());
    const std::vector<uint8_t> decoded = decode_frame(folder.path("jpeg.01.avi"), 0);
    const std::vector<uint8_t> expected = top_down(gradient, width);
    ASSERT_EQ(decoded.size(), expected.size());
    double error = 0;
    // Sums absolute differences; the mean must stay under 3 levels a byte.
    for (size_t i = 0; i < expected.size(); ++i) error += std::abs(int(decoded[i]) - int(expected[i]));
    EXPECT_LT(error / double(expected.size()), 3.0);
}

TEST(AviWriter, OutputNamesDropTheExtensionAndCountFromOne) {
    struct Case {
        const char* name;
        const char* file;
    };
    // A dot in a folder name or before a backslash does not start an extension; only the last dot
    // of "two.dots.avi" does.
    for (const Case& c :
         {Case{"Tarvolin Moth System.avi", "Tarvolin Moth System.01.avi"},
          Case{"no extension", "no extension.01.avi"}, Case{"two.dots.avi", "two.dots.01.avi"},
          Case{"take.2/show", "take.2/show.01.avi"}, Case{"a.b\\c", "a.b\\c.01.avi"}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder("tms-avi");
        // Each case gets a fresh folder, so take.2 must be made every time.
        ASSERT_EQ(mkdir(folder.path("take.2").c_str(), 0700), 0);
        AviWriter writer;
        ASSERT_TRUE(writer.open(folder.path(c.name), 30.0f, 0, 100));
        EXPECT_EQ(writer.segment_index(), 1);
        // file_name gives the full numbered path of the file being written.
        EXPECT_EQ(writer.file_name(), folder.path(c.file));
        ASSERT_TRUE(writer.close());
        EXPECT_EQ(access(folder.path(c.file).c_str(), F_OK), 0);
    }
}

TEST(AviWriter, OpenFailsWhereNoFileCanBeMade) {
    TempFolder folder("tms-avi");
    folder.write("plain file", std::string("not a folder"));
    std::vector<std::string> names = {folder.path("missing/capture.avi"),
                                      folder.path("plain file/capture.avi")};
    const std::string locked = folder.path("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
    if (geteuid() != 0) names.push_back(locked + "/capture.avi");  // root writes there anyway
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        AviWriter writer;
        EXPECT_FALSE(writer.open(name, 30.0f, 0, 100));
        EXPECT_FALSE(writer.is_open());
        // After a failed open, frames and sound are refused, and close still succeeds with nothing
        // open.
        writer.set_video_size(4, 4);
        const std::vector<uint8_t> frame(4 * 4 * 3);
        const int16_t sound[2] = {};
        EXPECT_FALSE(writer.write_video_frame(frame.data()));
        EXPECT_FALSE(writer.write_audio(sound, 1));
        EXPECT_TRUE(writer.close());
    }
}

TEST(AviWriter, TheViewerChoosesTheCompressorOrCancels) {
    TempFolder folder("tms-avi");
    {
        AviWriter writer;  // no chooser yet: as a cancel
        EXPECT_FALSE(writer.open(folder.path("none.avi"), 30.0f, AviWriter::ASK_VIEWER, 100));
        EXPECT_FALSE(writer.is_open());
    }
    {
        AviWriter writer;
        writer.set_compressor_chooser([](const AviWriter::Compressor&) { return std::nullopt; });
        EXPECT_FALSE(writer.open(folder.path("cancel.avi"), 30.0f, AviWriter::ASK_VIEWER, 100));
    }
    {
        AviWriter writer;
        writer.set_compressor_chooser([](const AviWriter::Compressor&) {
            // An unknown code chosen by the viewer makes open fail.
            return std::optional<AviWriter::Compressor>({platform::avi::fourcc('X', 'V', 'I', 'D'), 50});
        });
        EXPECT_FALSE(writer.open(folder.path("unknown.avi"), 30.0f, AviWriter::ASK_VIEWER, 100));
    }
    // Neither the missing chooser nor a cancel left a file.
    EXPECT_EQ(access(folder.path("none.01.avi").c_str(), F_OK), -1);
    EXPECT_EQ(access(folder.path("cancel.01.avi").c_str(), F_OK), -1);

    AviWriter writer;
    AviWriter::Compressor proposed{};
    writer.set_compressor_chooser([&](const AviWriter::Compressor& offer) {
        proposed = offer;
        return std::optional<AviWriter::Compressor>({HANDLER_MJPEG, 80});
    });
    ASSERT_TRUE(writer.open(folder.path("chosen.avi"), 30.0f, AviWriter::ASK_VIEWER, 100));
    // The offer carries the quality given to open.
    EXPECT_EQ(proposed.quality, 100);
    Capture capture(writer, 16, 16);
    capture.write_frame(0);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(probe(folder.path("chosen.01.avi"))["0.codec_name"], "mjpeg");
}

TEST(AviWriter, FrameSizeIsFixedByTheFirstFrame) {
    TempFolder folder("tms-avi");
    // A split size of 1 byte makes each frame after the first start a new file.
    AviWriter writer(1);  // every frame after the first starts a new file, which takes the size anew
    ASSERT_TRUE(writer.open(folder.path("size.avi"), 30.0f, 0, 100));
    const std::vector<uint8_t> frame(8 * 6 * 3, 50);
    // Without a size the frame is refused but the file stays open, unlike sound without a format.
    EXPECT_FALSE(writer.write_video_frame(frame.data()));  // no size yet
    EXPECT_TRUE(writer.is_open());
    writer.set_video_size(8, 6);
    ASSERT_TRUE(writer.write_video_frame(frame.data()));
    // A larger size now would read past the 8 x 6 frame (the sanitizer would stop the test).
    writer.set_video_size(64, 64);
    ASSERT_TRUE(writer.write_video_frame(frame.data()));
    // The second frame went to a second file.
    EXPECT_EQ(writer.segment_index(), 2);
    ASSERT_TRUE(writer.close());
    for (const char* name : {"size.01.avi", "size.02.avi"}) {
        std::map<std::string, std::string> streams = probe(folder.path(name));
        // Both files report width 8, so the later 64 × 64 size was not used.
        EXPECT_EQ(streams["0.width"], "8") << name;
        EXPECT_EQ(streams["0.nb_read_frames"], "1") << name;
    }
}

TEST(AviWriter, SoundNeedsAFormatAndSamples) {
    TempFolder folder("tms-avi");
    const int16_t sound[4] = {1, 2, 3, 4};
    {
        AviWriter writer;
        ASSERT_TRUE(writer.open(folder.path("format.avi"), 30.0f, 0, 100));
        EXPECT_FALSE(writer.write_audio(sound, 2));  // no format: the file is closed
        EXPECT_FALSE(writer.is_open());
    }
    AviWriter writer;
    ASSERT_TRUE(writer.open(folder.path("count.avi"), 30.0f, 0, 100));
    writer.set_audio_format(stereo_44100());
    // Counts of 0 and −1 are refused; the file stays open, since the next write succeeds.
    EXPECT_FALSE(writer.write_audio(sound, 0));
    EXPECT_FALSE(writer.write_audio(sound, -1));
    ASSERT_TRUE(writer.write_audio(sound, 2));
    // The count is in sample frames: two, from four values.
    EXPECT_EQ(writer.audio_samples(), 2);
    ASSERT_TRUE(writer.close());
    // Stereo, so two sample frames decode to the same four values.
    EXPECT_EQ(decode_sound(folder.path("count.01.avi")), std::vector<int16_t>(sound, sound + 4));
}
