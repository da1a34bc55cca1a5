/*
 * Tests the Music player against generated MP3 and Ogg fixtures. It covers decoding and the
 * reported 16-bit stereo format, the extra 16-bit copy kept in capture mode, and unusable files
 * ending the process with exit code 1. It also covers seeking and the beat clock, pausing and the
 * track's end on the silent output, the beat-step ramp, and reading samples at the playback
 * position. Each test gets a fresh two-second 44.1 kHz stereo signal, written as track.mp3 in a
 * temporary folder, and the data file layer is reset before and after.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "audio_fixtures.h"
#include "box_recorder.h"
#include "util/data/data.h"
#include "util/music/music.h"

namespace {

using audio_fixtures::Signal;

// Tempo and beat offset given to every Music; at position zero get_beat returns OFFSET, and each
// second adds BPM / 60 beats.
constexpr float BPM = 145.0f;
constexpr float OFFSET = 0.0294f;

class MusicTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // No sound from tests: with no such driver the layer keeps time on its silent output.
        setenv("SDL_AUDIODRIVER", "none-for-tests", 1);
        // The silent output runs a thread; death tests must start afresh rather than fork it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void SetUp() override {
        reset_datafile_for_tests();
        stereo = audio_fixtures::music_like(44100, 2, 2.0);
        write("track.mp3", audio_fixtures::encode_mp3(stereo, 192));
    }
    void TearDown() override { reset_datafile_for_tests(); }

    void write(const std::string& name, const audio_fixtures::Bytes& bytes) {
        audio_fixtures::write_file(folder.path(name), bytes);
    }
    std::string path(const std::string& name) const { return folder.path(name); }

    audio_fixtures::TempFolder folder;
    Signal stereo;
    BoxRecorder answer_ok;
};

TEST_F(MusicTest, DecodesTheWholeTrackAndDescribesItsFormat) {
    Music music(path("track.mp3"), BPM, OFFSET, false);
    EXPECT_EQ(music.num_samples, stereo.samples.size());
    EXPECT_EQ(music.wave_format.format_tag, 1);
    EXPECT_EQ(music.wave_format.channels, 2);
    EXPECT_EQ(music.wave_format.samples_per_second, 44100u);
    EXPECT_EQ(music.wave_format.bits_per_sample, 16);
    EXPECT_EQ(music.wave_format.block_align, 4);
    // 44100 frames per second times a block_align of 4 bytes (two 16-bit channels) gives 176400.
    EXPECT_EQ(music.wave_format.average_bytes_per_second, 176400u);
    EXPECT_EQ(music.u16_buffer, nullptr);
    // The float track is the source signal (MP3 is lossy: compare shape, not samples).
    double product = 0, source_energy = 0, decoded_energy = 0;
    for (uint32_t i = 0; i < music.num_samples; ++i) {
        // num_samples counts interleaved values over both channels, so index i pairs source and
        // decoded samples one for one; int16 values are scaled by 32768 into -1..1.
        const double source = stereo.samples[i] / 32768.0;
        product += source * music.float_buffer[i];
        source_energy += source * source;
        decoded_energy += double(music.float_buffer[i]) * music.float_buffer[i];
    }
    // Normalised correlation: 1 for an identical shape at any level, with 0.95 allowing for the
    // encoder's loss.
    EXPECT_GT(product / std::sqrt(source_energy * decoded_energy), 0.95);
}

TEST_F(MusicTest, CaptureModeAlsoKeepsSixteenBitSamples) {
    Music music(path("track.mp3"), BPM, OFFSET, true);
    ASSERT_NE(music.u16_buffer, nullptr);
    // Every 997th value samples the whole track; the tolerance is two 16-bit steps.
    for (uint32_t i = 0; i < music.num_samples; i += 997)
        EXPECT_NEAR(music.u16_buffer[i] / 32768.0, music.float_buffer[i], 2.0 / 32768) << i;
}

TEST_F(MusicTest, ExtensionIsComparedInLowerCase) {
    write("LOUD.MP3", audio_fixtures::read_file(path("track.mp3")));
    write("quiet.Ogg", audio_fixtures::encode_ogg(stereo, 0.4f));
    for (const char* name : {"LOUD.MP3", "quiet.Ogg"}) {
        Music music(path(name), BPM, OFFSET, false);
        EXPECT_EQ(music.num_samples, stereo.samples.size()) << name;
    }
}

TEST_F(MusicTest, UnusableFilesAreFatal) {
    write("mono.mp3", audio_fixtures::encode_mp3(audio_fixtures::music_like(44100, 1, 0.5), 128));
    write("noise.mp3", audio_fixtures::Bytes(4000, 0x5a));
    struct Case {
        std::string name, message;
    };
    const Case cases[] = {
        {"track.wav", "Music format .wav not supported"},
        {"xm", "Music format xm not supported"},
        {"missing.mp3", "Failed to read music data from .*missing.mp3"},
        {"mono.mp3", "Failed assert info.chans == 2\n info.chans is 1\n 2 is 2"},
        {"noise.mp3", "Failed assert info.chans == 2\n info.chans is 0\n 2 is 2"},
    };
    for (const Case& c : cases) {
        // Names without a dot are passed as they stand, so the message reports the bare name as
        // the format.
        const std::string name = c.name.find('.') == std::string::npos ? c.name : path(c.name);
        // The constructor runs in a child process and must exit with code 1; each '.' in the regex
        // path matches either slash style before the line number.
        EXPECT_EXIT(Music(name, BPM, OFFSET, false), testing::ExitedWithCode(1),
                    "src.util.music.music.cpp:[0-9]+\n\n" + c.message)
            << c.name;
    }
}

TEST_F(MusicTest, ClockStartsAtTheOffsetAndSeeksClampAtZero) {
    Music music(path("track.mp3"), BPM, OFFSET, false);
    EXPECT_EQ(music.get_position_bytes(), 0u);
    EXPECT_FLOAT_EQ(music.get_beat(), OFFSET);
    music.seek_seconds(1.0);
    // Positions count bytes of the 16-bit stereo stream, so one second is 176400 bytes.
    EXPECT_EQ(music.get_position_bytes(), 176400u);
    EXPECT_FLOAT_EQ(music.get_seconds(), 1.0f);
    EXPECT_FLOAT_EQ(music.get_beat(), BPM / 60.0f + OFFSET);
    music.seek_seconds(-3.0);
    EXPECT_EQ(music.get_position_bytes(), 0u);
    // 4000 bytes is 1000 stereo frames; the value is read back unchanged.
    music.set_position_bytes(4000);
    EXPECT_EQ(music.get_position_bytes(), 4000u);
}

TEST_F(MusicTest, PausedMusicCountsAsPlayingAndHoldsItsPosition) {
    Music music(path("track.mp3"), BPM, OFFSET, false);
    EXPECT_FALSE(music.is_playing());
    music.set_volume(1.0f);
    music.start();
    EXPECT_TRUE(music.is_playing());
    music.toggle_pause();
    // Paused music must still report is_playing() and keep this byte position across the 60 ms
    // sleep.
    const uint64_t held = music.get_position_bytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(music.get_position_bytes(), held);
    music.toggle_pause();
    // Polling against a deadline rather than one fixed sleep, because the silent output's thread
    // advances the clock on its own schedule.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (music.get_position_bytes() == held && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(music.get_position_bytes(), held);
}

TEST_F(MusicTest, TheTrackEndsInsteadOfLooping) {
    Music music(path("track.mp3"), BPM, OFFSET, false);
    music.start();
    // 1.9 s into the 2 s track leaves 0.1 s to play before it stops.
    music.seek_seconds(1.9);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (music.is_playing() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(music.is_playing());
    // At the end the position rests on the last byte: num_samples values of 2 bytes each.
    EXPECT_EQ(music.get_position_bytes(), uint64_t(music.num_samples) * 2);
}

// Frames at a steady rate: the music is paused and moved one frame at a time.
TEST_F(MusicTest, BeatStepRisesOverTenFramesToTheAdvancePerFrame) {
    Music music(path("track.mp3"), BPM, OFFSET, false);
    music.start();
    music.toggle_pause();
    const double frame_seconds = 1.0 / 30.0;
    // At 145 BPM and 30 frames per second one frame is 145 / 60 / 30, about 0.0806 beats.
    const float advance = float(BPM * frame_seconds / 60.0);
    for (int frame = 1; frame <= 12; ++frame) {
        music.seek_seconds(frame * frame_seconds);
        music.update_tempo_stats();
        // The step ramps up linearly over ten frames: frame 5 expects about 0.0403 beats, and
        // frames 10 to 12 expect the full 0.0806.
        const float expected = advance * float(std::min(frame, 10)) / 10.0f;
        EXPECT_NEAR(music.get_beat_step(), expected, 1e-4) << frame;
    }
    // After these updates the last slot of beat_history holds the current beat.
    EXPECT_FLOAT_EQ(music.beat_history[9], music.get_beat());
}

TEST_F(MusicTest, SamplesAreReadAtThePlaybackPositionAndNeverPastTheTrack) {
    Music music(path("track.mp3"), BPM, OFFSET, false);
    // 4000 bytes at 2 bytes per value is float index 2000, so the eight samples start there.
    music.set_position_bytes(4000);
    float samples[8];
    music.get_samples(samples, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(samples[i], music.float_buffer[2000 + i]);

    // num_samples * 2 - 8 bytes leaves 4 values before the end; the other 12 values asked for come
    // back as zero.
    music.set_position_bytes(music.num_samples * 2 - 8);  // two stereo frames before the end
    float tail[16];
    music.get_samples(tail, 16);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tail[i], music.float_buffer[music.num_samples - 4 + i]);
    for (int i = 4; i < 16; ++i) EXPECT_EQ(tail[i], 0.0f);

    // A null buffer ends the process with code 1 instead of being written to.
    EXPECT_EXIT(music.get_samples(nullptr, 4), testing::ExitedWithCode(1), "Invalid buffer");
}

}  // namespace
