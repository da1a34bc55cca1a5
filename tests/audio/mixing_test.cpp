// The pieces under playback, driven directly with device frames and times chosen by the test:
// reading a source at a step, mapping heard device frames back to the source, the smoothed
// device clock, and a play stream's mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "audio_fixtures.h"
#include "platform/audio_heard_clock.h"
#include "platform/audio_heard_map.h"
#include "platform/audio_play_stream.h"
#include "platform/audio_stereo_reader.h"

namespace {

namespace audio = platform::audio;
using audio_fixtures::Bytes;
using audio_fixtures::Signal;

// A WAV source and its samples as floats; the bytes must outlive the decoder.
struct Source {
    explicit Source(int channels, size_t frames, int frequency = 44100)
        : signal(audio_fixtures::ramp(frequency, channels, frames)),
          wav(audio_fixtures::encode_wav(signal, 16)) {}
    std::unique_ptr<audio::Decoder> decoder() const {
        std::string error;
        return audio::open_wav_decoder(wav.data(), wav.size(), error);
    }
    // Sample `channel` of frame `frame`, as the stereo reader gives it.
    float at(size_t frame, int channel) const {
        const size_t c = signal.channels == 1 ? 0 : size_t(channel);
        return float(signal.samples[frame * size_t(signal.channels) + c]) / 32768.0f;
    }
    Signal signal;
    Bytes wav;
};

TEST(StereoReader, PassesSamplesUnchangedAtStepOneTimesTheGain) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const Source source(channels, 3000);
        const auto decoder = source.decoder();
        audio::StereoReader reader(*decoder);
        std::vector<float> out(2 * 3100, 0.0f);
        ASSERT_EQ(reader.mix(out.data(), 3100, 1.0, 0.25f), 3000u) << "stops at the end of the source";
        for (size_t i = 0; i < 3000; ++i) {
            ASSERT_EQ(out[2 * i], 0.25f * source.at(i, 0)) << i;
            ASSERT_EQ(out[2 * i + 1], 0.25f * source.at(i, 1)) << i;
        }
        EXPECT_EQ(out[2 * 3000], 0.0f);
        EXPECT_EQ(reader.position(), 3000.0);
        EXPECT_EQ(reader.mix(out.data(), 10, 1.0, 1.0f), 0u);
    }
}

TEST(StereoReader, InterpolatesAtOtherSteps) {
    // The stereo ramp is a straight line in each channel: frame p holds 8p + 4 on the left and
    // -8(p + 1) on the right, so both are known at any position between two frames.
    const Source source(2, 1000);
    const auto left = [](double p) { return (8 * p + 4) / 32768; };
    const auto right = [](double p) { return -8 * (p + 1) / 32768; };
    ASSERT_EQ(source.at(999, 0), float(left(999)));
    ASSERT_EQ(source.at(999, 1), float(right(999)));
    const struct {
        double step;
        size_t produced;                                           // from 1000 source frames
    } cases[] = {{0.5, 2000}, {2.0, 500}, {1000.0 / 441.0, 441}};  // the duration kept
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const auto decoder = source.decoder();
        audio::StereoReader reader(*decoder);
        std::vector<float> out(2 * 4000, 0.0f);
        ASSERT_EQ(reader.mix(out.data(), 4000, c.step, 1.0f), c.produced);
        for (size_t i = 0; i < c.produced; ++i) {
            // Past the last frame there is nothing to move towards: the last frame holds.
            const double position = std::min(double(i) * c.step, 999.0);
            ASSERT_NEAR(out[2 * i], left(position), 1e-6) << i;
            ASSERT_NEAR(out[2 * i + 1], right(position), 1e-6) << i;
        }
        EXPECT_EQ(std::floor(reader.position()), 1000.0);
    }
}

TEST(HeardMap, MapsDeviceFramesBackAcrossALoop) {
    audio::HeardMap map;
    EXPECT_FALSE(map.source_position(0).has_value());
    // 100 frames of the source's end, then a loop back to its start, at 48 kHz through 44.1 kHz.
    const double step = 48000.0 / 44100.0;
    map.append({1000, 100, 9000.0, step});
    map.append({1100, 500, 0.0, step});
    const struct {
        uint64_t heard;
        std::optional<double> position;
    } cases[] = {
        {999, std::nullopt},                                           // before anything handed was heard
        {1000, 9000.0},      {1050, 9000.0 + 50 * step}, {1100, 0.0},  // the loop
        {1300, 200 * step},  {1600, 500 * step},                       // past the last run: its end
        {5000, 500 * step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heard);
        const auto position = map.source_position(c.heard);
        ASSERT_EQ(position.has_value(), c.position.has_value());
        if (position) {
            EXPECT_DOUBLE_EQ(*position, *c.position);
        }
    }
    EXPECT_FALSE(map.all_heard(1599));
    EXPECT_TRUE(map.all_heard(1600));
    map.forget_before(1300);
    EXPECT_DOUBLE_EQ(*map.source_position(1300), 200 * step);
    EXPECT_FALSE(map.source_position(1099).has_value()) << "the first run is forgotten";
    map.forget_before(99999);
    EXPECT_DOUBLE_EQ(*map.source_position(99999), 500 * step) << "the last run stays";
}

// A device that plays at `device_rate` (in our clock's seconds) with one buffer queued ahead,
// and calls back for each 1024-frame buffer within +-jitter/2 of when it is due.
struct SimulatedDevice {
    double device_rate;
    double jitter_seconds;
    static constexpr int FREQUENCY = 44100;
    static constexpr uint64_t BUFFER = 1024;

    // The largest distance, in seconds, of the heard frame from the device's true frame, after a
    // settling time; and whether the heard frame ever went back or past what was handed.
    struct Outcome {
        double worst_error_seconds = 0;
        bool went_back = false;
        bool passed_handed = false;
    };

    Outcome run(double seconds) const {
        audio::HeardClock clock(FREQUENCY);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(-jitter_seconds / 2, jitter_seconds / 2);
        Outcome outcome;
        uint64_t handed = 0;
        uint64_t previous = 0;
        double next_callback = 0;
        const auto ns = [](double s) { return uint64_t(std::llround(s * 1e9)); };
        for (double t = 0; t < seconds; t += 0.0005) {
            while (next_callback <= t) {
                // The device is at (handed - one buffer) when the call is due.
                clock.observe(ns(next_callback), double(handed) - BUFFER, handed + BUFFER);
                handed += BUFFER;
                next_callback = double(handed) / device_rate + jitter(random);
            }
            const uint64_t heard = clock.heard(ns(t));
            outcome.went_back |= heard < previous;
            outcome.passed_handed |= heard > handed;
            previous = heard;
            const double truth = t * device_rate - BUFFER;
            if (t > 2.0 && truth > 0)
                outcome.worst_error_seconds =
                    std::max(outcome.worst_error_seconds, std::fabs(double(heard) - truth) / FREQUENCY);
        }
        return outcome;
    }
};

TEST(HeardClock, SmoothsJitteryCallbacksAndFollowsADriftingDevice) {
    const struct {
        const char* name;
        SimulatedDevice device;
        double tolerance_seconds;
    } cases[] = {
        {"steady", {44100.0, 0.0}, 0.0002},
        {"4 ms of jitter", {44100.0, 0.004}, 0.001},
        // A common crystal's error; the estimate lags a drift by about 32 times its error per buffer.
        {"0.01% fast with jitter", {44100.0 * 1.0001, 0.004}, 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = c.device.run(10.0);
        EXPECT_FALSE(outcome.went_back);
        EXPECT_FALSE(outcome.passed_handed);
        EXPECT_LT(outcome.worst_error_seconds, c.tolerance_seconds);
    }
}

TEST(HeardClock, StopsAtWhatWasHandedWhenTheDeviceStalls) {
    audio::HeardClock clock(44100);
    EXPECT_EQ(clock.heard(0), 0u) << "nothing heard before the first buffer";
    clock.observe(0, 0.0, 2048);
    EXPECT_EQ(clock.heard(10'000'000), 441u);
    EXPECT_EQ(clock.heard(1'000'000'000), 2048u) << "no further than the device was given";
    clock.observe(1'000'000'000, 1024.0, 3072);  // a late callback says the device is behind
    EXPECT_EQ(clock.heard(1'000'000'000), 2048u) << "held, not taken back";
    EXPECT_EQ(clock.heard(1'010'000'000), 2048u);
    EXPECT_EQ(clock.heard(1'030'000'000), 1024u + 3u * 441u);
}

class PlayStreamMix : public ::testing::Test {
protected:
    static constexpr size_t LENGTH = 300;
    Source source{2, LENGTH};
    std::vector<float> out = std::vector<float>(2 * 1000, 0.0f);
};

TEST_F(PlayStreamMix, PlaysAtItsVolumeAndResumesWhereItWasHeard) {
    audio::PlayStream stream(source.decoder(), false);
    stream.mix(out.data(), 100, 0, 1.0);
    EXPECT_EQ(out[0], 0.0f) << "a stopped stream adds nothing";
    ASSERT_TRUE(stream.play(0));
    stream.set_volume(0.5f);
    stream.mix(out.data(), 200, 0, 1.0);
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(out[2 * i], 0.5f * source.at(i, 0)) << i;
    EXPECT_EQ(stream.position_frames(0), 0u);
    EXPECT_EQ(stream.position_frames(120), 120u);

    ASSERT_TRUE(stream.pause(120));
    EXPECT_EQ(stream.position_frames(180), 120u);
    std::fill(out.begin(), out.end(), 0.0f);
    stream.mix(out.data(), 50, 200, 1.0);
    EXPECT_EQ(out[0], 0.0f) << "a paused stream adds nothing";
    ASSERT_TRUE(stream.play(200));
    stream.set_volume(1.0f);
    stream.mix(out.data(), 50, 200, 1.0);
    for (size_t i = 0; i < 50; ++i)
        ASSERT_EQ(out[2 * i + 1], source.at(120 + i, 1)) << "handed but unheard, played again";
    EXPECT_EQ(stream.position_frames(199), 120u) << "nothing new heard yet";
    EXPECT_EQ(stream.position_frames(230), 150u);
}

TEST_F(PlayStreamMix, LoopsWithoutAGapAndStopsWhenTheEndIsHeard) {
    audio::PlayStream stream(source.decoder(), true);
    ASSERT_TRUE(stream.play(0));
    // One whole pass first: heard to its very end, the position is the start of the next.
    stream.mix(out.data(), LENGTH, 0, 1.0);
    EXPECT_EQ(stream.position_frames(LENGTH), 0u);
    stream.mix(out.data() + 2 * LENGTH, 1000 - LENGTH, LENGTH, 1.0);
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(out[2 * i], source.at(i % LENGTH, 0)) << i;
    EXPECT_EQ(stream.position_frames(LENGTH + 10), 10u);

    stream.set_loop(false);
    std::fill(out.begin(), out.end(), 0.0f);
    stream.mix(out.data(), 1000, 1000, 1.0);
    // The rest of the fourth pass, then silence.
    const size_t rest = LENGTH - 1000 % LENGTH;
    EXPECT_EQ(out[2 * (rest - 1)], source.at(LENGTH - 1, 0));
    EXPECT_EQ(out[2 * rest], 0.0f);
    EXPECT_EQ(stream.activity(1000 + rest - 1), audio::Activity::Playing);
    EXPECT_EQ(stream.activity(1000 + rest), audio::Activity::Stopped);
    EXPECT_EQ(stream.position_frames(5000), LENGTH);
}

}  // namespace
