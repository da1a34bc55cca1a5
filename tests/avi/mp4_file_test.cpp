// The MP4 file of --codec h264 read back by ffprobe and ffmpeg: its streams, the colours and the
// way up of its pictures, sound of other formats converted; failures give their reason and leave
// no file, and the capture sink over it tells the first one once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ffmpeg_tools.h"
#include "platform/video_file_mp4.h"
#include "temp_folder.h"
#include "util/avi/mp4_writer.h"

namespace {

using platform::VideoFileMp4;
using platform::WaveFormat;

constexpr int WIDTH = 64, HEIGHT = 48, FPS = 30, CRF = 18;

WaveFormat pcm(uint16_t channels, uint32_t rate, uint16_t bits = 16) {
    WaveFormat format;
    format.channels = channels;
    format.samples_per_second = rate;
    format.bits_per_sample = bits;
    format.block_align = uint16_t(channels * bits / 8);
    format.average_bytes_per_second = rate * format.block_align;
    return format;
}

// Four blocks of one colour each, as they are seen: red top left, green top right, blue bottom
// left, white bottom right. Rows are stored from the bottom up, blue, green, red.
struct Colour {
    uint8_t blue, green, red;
};
const Colour TOP_LEFT{0, 0, 255}, TOP_RIGHT{0, 255, 0}, BOTTOM_LEFT{255, 0, 0}, BOTTOM_RIGHT{255, 255, 255};

std::vector<uint8_t> blocks_bottom_up() {
    std::vector<uint8_t> pixels(size_t(WIDTH) * HEIGHT * 3);
    for (int row = 0; row < HEIGHT; ++row) {
        const bool top = row >= HEIGHT / 2;  // bottom-up: the last rows are the top of the picture
        for (int x = 0; x < WIDTH; ++x) {
            const bool left = x < WIDTH / 2;
            const Colour c = top ? (left ? TOP_LEFT : TOP_RIGHT) : (left ? BOTTOM_LEFT : BOTTOM_RIGHT);
            uint8_t* pixel = &pixels[(size_t(row) * WIDTH + x) * 3];
            pixel[0] = c.blue;
            pixel[1] = c.green;
            pixel[2] = c.red;
        }
    }
    return pixels;
}

// A 441 Hz tone at a third of full scale, `sample_frames` from `first` on, in every channel.
std::vector<int16_t> tone(uint32_t rate, uint16_t channels, int64_t first, int32_t sample_frames) {
    std::vector<int16_t> values;
    for (int64_t i = first; i < first + sample_frames; ++i) {
        const double value = 10922 * std::sin(2 * M_PI * 441.0 * double(i) / rate);
        for (int channel = 0; channel < channels; ++channel) values.push_back(int16_t(std::lround(value)));
    }
    return values;
}

TEST(VideoFileMp4, HoldsH264AndAacThatComeBackAsWritten) {
    // The track's own format, and one the file converts (another rate, one channel).
    for (const WaveFormat& sound : {pcm(2, 44100), pcm(1, 48000)}) {
        SCOPED_TRACE(std::to_string(sound.channels) + " channels at " +
                     std::to_string(sound.samples_per_second));
        TempFolder folder("tms-mp4");
        const std::string path = folder.path("capture.mp4");
        VideoFileMp4 file;
        ASSERT_EQ(file.open(path, WIDTH, HEIGHT, FPS, CRF, sound), "");
        const std::vector<uint8_t> picture = blocks_bottom_up();
        const int32_t per_frame = int32_t(sound.samples_per_second / FPS);
        for (int frame = 0; frame < FPS; ++frame) {
            ASSERT_EQ(file.write_video_frame(picture.data()), "") << frame;
            const std::vector<int16_t> values =
                tone(sound.samples_per_second, sound.channels, int64_t(frame) * per_frame, per_frame);
            ASSERT_EQ(file.write_audio(values.data(), per_frame), "") << frame;
        }
        ASSERT_EQ(file.finish(), "");

        std::map<std::string, std::string> streams = probe(path);
        EXPECT_EQ(streams["0.codec_name"], "h264");
        EXPECT_EQ(streams["0.width"], "64");
        EXPECT_EQ(streams["0.height"], "48");
        EXPECT_EQ(streams["0.r_frame_rate"], "30/1");
        EXPECT_EQ(streams["0.nb_read_frames"], "30");
        EXPECT_EQ(streams["1.codec_name"], "aac");
        EXPECT_EQ(streams["1.sample_rate"], "44100");
        EXPECT_EQ(streams["1.channels"], "2");

        // The middle of each block, top-down as ffmpeg hands frames out: colours and the way up.
        const std::vector<uint8_t> decoded = decode_frame(path, 15);
        ASSERT_EQ(decoded.size(), picture.size());
        const struct {
            int x, y;
            Colour colour;
        } probes[] = {{16, 12, TOP_LEFT}, {48, 12, TOP_RIGHT}, {16, 36, BOTTOM_LEFT}, {48, 36, BOTTOM_RIGHT}};
        for (const auto& p : probes) {
            const uint8_t* pixel = &decoded[(size_t(p.y) * WIDTH + p.x) * 3];
            EXPECT_NEAR(pixel[0], p.colour.blue, 8) << p.x << "," << p.y;
            EXPECT_NEAR(pixel[1], p.colour.green, 8) << p.x << "," << p.y;
            EXPECT_NEAR(pixel[2], p.colour.red, 8) << p.x << "," << p.y;
        }

        // One second of stereo at 44.1 kHz, within the AAC frame that ends it, and the tone's
        // loudness in both channels.
        const std::vector<int16_t> heard = decode_sound(path);
        EXPECT_NEAR(double(heard.size() / 2), 44100.0, 1024.0);
        for (int channel = 0; channel < 2; ++channel) {
            double power = 0;
            size_t count = 0;
            for (size_t i = 4410 * 2 + channel; i < 39690 * 2 && i < heard.size(); i += 2, ++count)
                power += double(heard[i]) * heard[i];
            EXPECT_NEAR(std::sqrt(power / double(count)), 10922 / std::sqrt(2.0), 400)
                << "channel " << channel;
        }
    }
}

TEST(VideoFileMp4, AFileNotFinishedIsRemoved) {
    TempFolder folder("tms-mp4");
    const std::string path = folder.path("unfinished.mp4");
    {
        VideoFileMp4 file;
        ASSERT_EQ(file.open(path, WIDTH, HEIGHT, FPS, CRF, pcm(2, 44100)), "");
        const std::vector<uint8_t> picture = blocks_bottom_up();
        for (int frame = 0; frame < 5; ++frame) ASSERT_EQ(file.write_video_frame(picture.data()), "");
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(VideoFileMp4, FailuresGiveTheirReasonAndLeaveNoFile) {
    const struct {
        const char* name;
        int width;
        int crf;
        WaveFormat sound;
        const char* file;
        const char* reason;
    } cases[] = {
        {"odd width", 65, CRF, pcm(2, 44100), "odd.mp4", "width not divisible by 2 (65x48)"},
        {"rate factor", WIDTH, 52, pcm(2, 44100), "crf.mp4", "bad settings for the video"},
        {"8-bit sound", WIDTH, CRF, pcm(2, 44100, 8), "pcm8.mp4", "the sound is not 16-bit PCM"},
        {"no folder", WIDTH, CRF, pcm(2, 44100), "missing/x.mp4",
         "cannot create the file: No such file or directory"},
    };
    const std::vector<uint8_t> picture = blocks_bottom_up();
    const int16_t values[2] = {1, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("tms-mp4");
        const std::string path = folder.path(c.file);
        VideoFileMp4 file;
        const std::string reason = file.open(path, c.width, HEIGHT, FPS, c.crf, c.sound);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_FALSE(std::filesystem::exists(path));
        // The file stays failed, for the same reason.
        EXPECT_EQ(file.write_video_frame(picture.data()), reason);
        EXPECT_EQ(file.write_audio(values, 1), reason);
        EXPECT_EQ(file.finish(), reason);
    }
}

TEST(Mp4Writer, TellsTheFirstFailureOnceWithThePath) {
    TempFolder folder("tms-mp4");
    std::vector<std::string> reports;
    Mp4Writer writer([&reports](const std::string& path, const std::string& reason) {
        reports.push_back(path + ": " + reason);
    });
    const std::string path = folder.path("odd.mp4");
    EXPECT_FALSE(writer.open(path, 33, 20, FPS, CRF, pcm(2, 44100)));
    const std::vector<uint8_t> picture(33 * 20 * 3);
    EXPECT_FALSE(writer.write_video_frame(picture.data()));
    EXPECT_FALSE(writer.finish());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(path + ": the H.264 encoder refused the settings", 0), 0u) << reports[0];
}

}  // namespace
