// The device path through SDL, on machines without sound hardware: SDL's "disk" driver stands in
// for a device and writes every buffer it is given to a file, paced like a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "audio_test_support.h"

namespace {

using namespace audio_test;
using audio_fixtures::Bytes;

// Each test forces an SDL driver through the environment before opening output; TearDown closes
// the output and unsets all three variables so no later test inherits them.
class SdlDriver : public ::testing::Test {
protected:
    void use_driver(const char* name) {
        setenv("SDL_AUDIODRIVER", name, 1);
        setenv("SDL_DISKAUDIOFILE", output_file.c_str(), 1);
        // Milliseconds between buffers: a 1024-frame buffer lasts 23 ms at 44.1 kHz.
        setenv("SDL_DISKAUDIODELAY", "23", 1);
    }
    void TearDown() override {
        audio::close_output();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    audio_fixtures::TempFolder folder;
    // Members initialize in declaration order, so folder has to stay declared above output_file,
    // which is built from it.
    const std::string output_file = folder.path("device.raw");
};

TEST_F(SdlDriver, PlaysThroughTheDeviceAtTheVolumeSetAndStopsAtTheEnd) {
    use_driver("disk");
    ASSERT_TRUE(audio::open_output(44100));
    // Opening succeeds without a device too, so only a non-silent output shows that the disk
    // driver was taken.
    ASSERT_FALSE(audio::output_is_silent()) << audio::last_error();
    const audio_fixtures::Signal signal = audio_fixtures::ramp(44100, 2, 13000);
    const Bytes wav = audio_fixtures::encode_wav(signal, 16);
    ScopedStream stream(wav, audio::StreamKind::Play);
    const uint64_t length = audio::length_bytes(stream);
    // At a quarter of the volume, each sample should come out as the source sample divided by 4,
    // which is compared exactly below.
    ASSERT_TRUE(audio::set_volume(stream, 0.25f));
    ASSERT_TRUE(audio::play(stream));

    uint64_t previous = 0;
    // Polled until the stream stops, for up to 10 s; each reading must not move back and must stay
    // within the stream's length.
    ASSERT_TRUE(wait_until(
        [&] {
            const uint64_t position = audio::position_bytes(stream);
            EXPECT_GE(position, previous) << "went back";
            EXPECT_LE(position, length);
            previous = position;
            return audio::activity(stream) == audio::Activity::Stopped;
        },
        10.0));
    EXPECT_EQ(audio::position_bytes(stream), length);
    audio::close_output();  // closes the file

    const Bytes raw = audio_fixtures::read_file(output_file);
    std::vector<int16_t> played(raw.size() / 2);
    std::memcpy(played.data(), raw.data(), played.size() * 2);
    // Silence until the play call, then every sample at a quarter, then silence.
    size_t start = 0;
    while (start < played.size() && played[start] == 0) ++start;
    // The stereo ramp's first left sample is 4, which is 1 at a quarter, so the first nonzero
    // sample is the signal's start and must sit at an even index, on a left channel.
    ASSERT_EQ(start % 2, 0u) << "starts on a whole frame";
    ASSERT_GE(played.size(), start + signal.samples.size());
    for (size_t i = 0; i < signal.samples.size(); ++i)
        ASSERT_EQ(played[start + i], signal.samples[i] / 4) << "sample " << i;
    // Past the signal every sample is zero, so nothing repeats or trails after the end.
    for (size_t i = start + signal.samples.size(); i < played.size(); ++i) ASSERT_EQ(played[i], 0) << i;
}

TEST_F(SdlDriver, WithoutADevicePlaysSilentlyInTime) {
    // SDL has no driver by this name, so no device opens; open_output still succeeds and falls
    // back to the silent output.
    use_driver("no-such-driver");
    ASSERT_TRUE(audio::open_output(44100));
    EXPECT_TRUE(audio::output_is_silent());
    EXPECT_NE(audio::last_error().find("no sound device"), std::string::npos) << audio::last_error();
    const Bytes wav = audio_fixtures::encode_wav(audio_fixtures::music_like(44100, 2, 0.2), 16);
    ScopedStream stream(wav, audio::StreamKind::Play);
    const double play_after = now_seconds();
    ASSERT_TRUE(audio::play(stream));
    ASSERT_TRUE(wait_until([&] { return audio::activity(stream) == audio::Activity::Stopped; }, 5.0));
    // Even unheard, the stream takes its 0.2 s in real time, less 1 ms for clock rounding.
    EXPECT_GE(now_seconds() - play_after, 0.2 - 0.001);
}

}  // namespace
