// Play streams on the silent output, which every machine has: position against the clock,
// pause, seek, end of stream, looping, and calls that must fail.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"

namespace {

using namespace audio_test;
using audio_fixtures::Bytes;

// The silent output runs at this rate, so a stream at any other frequency is resampled to it.
constexpr int OUTPUT_FREQUENCY = 44100;

// Every test opens the silent output first and closes it afterwards, so no stream outlives its
// output.
class SilentOutput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio::open_output(OUTPUT_FREQUENCY, audio::OutputChoice::Silent)); }
    void TearDown() override { audio::close_output(); }
};

struct PlayCase {
    const char* name;
    // Builds an encoded file holding the given number of seconds of stereo sound.
    Bytes (*make)(double seconds);
    int frequency;  // of the stream; the output runs at 44.1 kHz
};

// Two 44.1 kHz formats play at the output's rate, and the 48 kHz Ogg case makes the stream go
// through resampling.
const PlayCase PLAY_CASES[] = {
    {"wav_44100",
     [](double s) { return audio_fixtures::encode_wav(audio_fixtures::music_like(44100, 2, s), 16); }, 44100},
    {"mp3_44100",
     [](double s) { return audio_fixtures::encode_mp3(audio_fixtures::music_like(44100, 2, s), 128); },
     44100},
    {"ogg_48000_resampled",
     [](double s) { return audio_fixtures::encode_ogg(audio_fixtures::music_like(48000, 2, s), 0.3f); },
     48000},
};

// A position read between two clock readings, and the stream frames that the clock allows for
// it since the play call: the silent output hears exactly (time x rate).
struct Reading {
    double before, after;  // seconds
    uint64_t frame;
};

// Positions are counted in 16-bit stereo bytes, 4 to a frame; the two clock readings bound the
// moment the position was taken.
Reading read_position(audio::Stream stream) {
    Reading reading;
    reading.before = now_seconds();
    reading.frame = audio::position_bytes(stream) / 4;
    reading.after = now_seconds();
    return reading;
}

TEST_F(SilentOutput, PositionFollowsTheClockAtTheStreamRate) {
    for (const PlayCase& c : PLAY_CASES) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.make(3.0);
        ScopedStream stream(file, audio::StreamKind::Play);
        ASSERT_NE(stream.get(), audio::NO_STREAM) << audio::last_error();
        // The clock readings before and after play bound the start, so elapsed time from
        // play_before gives an upper bound on the frame and elapsed time from play_after a lower
        // one.
        const double play_before = now_seconds();
        ASSERT_TRUE(audio::play(stream));
        const double play_after = now_seconds();
        EXPECT_EQ(audio::activity(stream), audio::Activity::Playing);

        uint64_t previous = 0;
        for (int i = 0; i < 200; ++i) {
            const Reading r = read_position(stream);
            ASSERT_GE(r.frame, previous) << "the position went back";
            previous = r.frame;
            // Bracketed by the clock: one frame of rounding at each end, plus one output frame
            // of resampling.
            const double rate = c.frequency;
            // Source frames per output frame: 1.0 at 44.1 kHz and 48000 / 44100, about 1.088, for
            // the Ogg case.
            const double step = double(c.frequency) / OUTPUT_FREQUENCY;
            // For example, 0.1 s after play_before at 48 kHz the frame may be at most 4800 + 1 +
            // 1.088.
            EXPECT_LE(double(r.frame), (r.after - play_before) * rate + 1 + step);
            EXPECT_GE(double(r.frame) + 1 + step, (r.before - play_after) * rate);
            std::this_thread::sleep_for(std::chrono::microseconds(2000));
        }
        // 200 sleeps of 2 ms leave at least 0.4 s, and 0.3 s gives margin: 13230 frames at 44.1
        // kHz, 14400 at 48 kHz.
        EXPECT_GT(previous, uint64_t(0.3 * c.frequency)) << "about 0.4 s have passed";
    }
}

TEST_F(SilentOutput, PauseHoldsThePositionAndPlayResumesThere) {
    const Bytes file = audio_fixtures::encode_mp3(audio_fixtures::music_like(44100, 2, 3.0), 128);
    ScopedStream stream(file, audio::StreamKind::Play);
    // Pause is refused before play, and again on a stream that is already paused.
    EXPECT_FALSE(audio::pause(stream)) << "a stopped stream does not pause";
    ASSERT_TRUE(audio::play(stream));
    // 4 × 4410 bytes are 4410 frames, 0.1 s at 44.1 kHz, so the pause lands partway into the 3 s
    // stream.
    ASSERT_TRUE(wait_until([&] { return audio::position_bytes(stream) > 4 * 4410; }, 5.0));
    ASSERT_TRUE(audio::pause(stream));
    const uint64_t held = audio::position_bytes(stream);
    EXPECT_EQ(audio::activity(stream), audio::Activity::Paused);
    EXPECT_FALSE(audio::pause(stream)) << "already paused";
    // At 44.1 kHz, 60 ms of playing would move about 2646 frames, so an unchanged position shows
    // that the pause holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(audio::position_bytes(stream), held);
    EXPECT_EQ(audio::activity(stream), audio::Activity::Paused);

    const double resume_before = now_seconds();
    ASSERT_TRUE(audio::play(stream));
    ASSERT_TRUE(audio::play(stream)) << "playing on is not an error";
    ASSERT_TRUE(wait_until([&] { return audio::position_bytes(stream) > held; }, 5.0));
    const Reading r = read_position(stream);
    // The frame is held / 4 plus the time since the play call, with 2 frames allowed for rounding.
    EXPECT_LE(double(r.frame), double(held / 4) + (r.after - resume_before) * 44100 + 2)
        << "resumed, not restarted";
}

TEST_F(SilentOutput, SeekReadsBackAtOnceInEveryState) {
    const Bytes file = audio_fixtures::encode_wav(audio_fixtures::music_like(44100, 2, 2.0), 16);
    ScopedStream stream(file, audio::StreamKind::Play);
    const uint64_t length = audio::length_bytes(stream);
    // 2 s × 44100 frames × 4 bytes is 352800 bytes.
    ASSERT_EQ(length, 2 * 44100 * 4u);

    ASSERT_TRUE(audio::set_position_bytes(stream, 40000));
    EXPECT_EQ(audio::position_bytes(stream), 40000u) << "stopped";
    ASSERT_TRUE(audio::play(stream));
    ASSERT_TRUE(wait_until([&] { return audio::position_bytes(stream) > 40000; }, 5.0)) << "plays from there";
    const double seek_before = now_seconds();
    // 200002 bytes is frame 50000.5, so reading it back while playing starts from frame 50000, the
    // frame the byte falls in.
    ASSERT_TRUE(audio::set_position_bytes(stream, 200002));
    const Reading r = read_position(stream);
    EXPECT_GE(r.frame, 50000u) << "playing: from the frame start on";
    EXPECT_LE(double(r.frame), 50000 + (r.after - seek_before) * 44100 + 1);
    ASSERT_TRUE(audio::pause(stream));
    // 123456 is a whole number of frames, 30864, and a paused stream reads it back exactly.
    ASSERT_TRUE(audio::set_position_bytes(stream, 123456));
    EXPECT_EQ(audio::position_bytes(stream), 123456u) << "paused";

    // One frame past the end is refused, while the end itself is accepted.
    EXPECT_FALSE(audio::set_position_bytes(stream, length + 4));
    EXPECT_EQ(audio::position_bytes(stream), 123456u) << "a failed seek leaves the position";
    EXPECT_TRUE(audio::set_position_bytes(stream, length)) << "the end itself";
    EXPECT_EQ(audio::position_bytes(stream), length);
}

TEST_F(SilentOutput, TheEndStopsAStreamThatDoesNotLoop) {
    constexpr double SECONDS = 0.3;
    for (const PlayCase& c : PLAY_CASES) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.make(SECONDS);
        ScopedStream stream(file, audio::StreamKind::Play);
        const uint64_t length = audio::length_bytes(stream);
        // For every format, the reported length converted to seconds must be within 0.1 ms of what
        // was encoded.
        const double duration = audio::bytes_to_seconds(stream, length);
        EXPECT_NEAR(duration, SECONDS, 1e-4);
        const double play_after = now_seconds();
        ASSERT_TRUE(audio::play(stream));
        ASSERT_TRUE(wait_until([&] { return audio::activity(stream) == audio::Activity::Stopped; }, 5.0));
        const double stopped_before = now_seconds();
        EXPECT_GE(stopped_before - play_after, duration - 0.001) << "not before the end was heard";
        EXPECT_EQ(audio::position_bytes(stream), length);

        ASSERT_TRUE(audio::play(stream)) << "an ended stream plays again from the start";
        // A restart is shown by the position being back in the first half right after play.
        EXPECT_LT(audio::position_bytes(stream), length / 2);
        EXPECT_EQ(audio::activity(stream), audio::Activity::Playing);
    }
}

TEST_F(SilentOutput, ALoopingStreamStartsOverUntilItsLoopFlagIsCleared) {
    const Bytes file = audio_fixtures::encode_wav(audio_fixtures::music_like(44100, 2, 0.1), 16);
    // A 0.1 s clip lets three wraps happen in about 0.3 s, well inside the 5 s wait.
    ScopedStream stream(file, audio::StreamKind::Play, /*loop=*/true);
    const uint64_t length = audio::length_bytes(stream);
    ASSERT_TRUE(audio::play(stream));
    int wraps = 0;
    uint64_t previous = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            const uint64_t position = audio::position_bytes(stream);
            EXPECT_LT(position, length);
            EXPECT_EQ(audio::activity(stream), audio::Activity::Playing);
            // A wrap shows up as a reading below the one before; while looping, the position never
            // reaches the length and the stream stays Playing.
            if (position < previous) ++wraps;
            previous = position;
            return wraps >= 3;
        },
        5.0));

    // With the loop flag cleared, the current pass runs out and the stream stops with its position
    // at the length.
    ASSERT_TRUE(audio::set_loop(stream, false));
    ASSERT_TRUE(wait_until([&] { return audio::activity(stream) == audio::Activity::Stopped; }, 5.0));
    EXPECT_EQ(audio::position_bytes(stream), length);
}

TEST_F(SilentOutput, CallsThatDoNotApplyFail) {
    const Bytes file = audio_fixtures::encode_wav(audio_fixtures::music_like(22050, 2, 0.2), 16);
    ScopedStream decode_only(file, audio::StreamKind::DecodeOnly);
    ScopedStream playing(file, audio::StreamKind::Play);
    ASSERT_NE(decode_only.get(), audio::NO_STREAM);
    ASSERT_NE(playing.get(), audio::NO_STREAM);
    // An arbitrary handle the test never created stands for an unknown stream.
    const audio::Stream unknown = 0xDEAD;
    // Decode-only streams and unknown handles refuse every playback control and report themselves
    // as Stopped.
    for (const audio::Stream stream : {decode_only.get(), unknown}) {
        EXPECT_FALSE(audio::play(stream));
        EXPECT_FALSE(audio::pause(stream));
        EXPECT_FALSE(audio::set_volume(stream, 0.5f));
        EXPECT_FALSE(audio::set_loop(stream, true));
        EXPECT_EQ(audio::activity(stream), audio::Activity::Stopped);
    }
    audio::StreamInfo info{};
    EXPECT_FALSE(audio::get_info(unknown, info));
    // Byte queries fail with NO_BYTES, while bytes_to_seconds signals failure with a negative
    // value.
    EXPECT_EQ(audio::length_bytes(unknown), audio::NO_BYTES);
    EXPECT_EQ(audio::position_bytes(unknown), audio::NO_BYTES);
    EXPECT_FALSE(audio::set_position_bytes(unknown, 0));
    EXPECT_LT(audio::bytes_to_seconds(unknown, 4), 0.0);
    EXPECT_EQ(audio::seconds_to_bytes(unknown, 1.0), audio::NO_BYTES);

    float samples[8];
    EXPECT_EQ(audio::decode_float(playing, samples, sizeof samples), 0u)
        << "a play stream is not decoded out";
    // A null buffer gives no samples, even on a stream that can decode.
    EXPECT_EQ(audio::decode_float(decode_only, nullptr, sizeof samples), 0u);
    // A NaN volume is refused outright, while a volume above the range is accepted.
    EXPECT_FALSE(audio::set_volume(playing, std::nanf("")));
    EXPECT_TRUE(audio::set_volume(playing, 2.0f)) << "clamped";

    // A second open while the output is open fails, and close_output then drops the play stream as
    // well.
    EXPECT_FALSE(audio::open_output(OUTPUT_FREQUENCY, audio::OutputChoice::Silent)) << "already open";
    audio::close_output();
    EXPECT_EQ(audio::length_bytes(playing), audio::NO_BYTES) << "closing frees every stream";
    // Play streams need an open output, but decode-only streams are created without one.
    EXPECT_EQ(audio::create_stream(file.data(), file.size(), audio::StreamKind::Play, false),
              audio::NO_STREAM)
        << "no output to play through";
    EXPECT_NE(audio::create_stream(file.data(), file.size(), audio::StreamKind::DecodeOnly, false),
              audio::NO_STREAM)
        << "decoding needs no output";
    EXPECT_FALSE(audio::open_output(1000)) << "frequency out of range";
}

// Only the upper 16 bits of the version are compared, so the lower bits may hold anything.
TEST(AudioLayer, ReportsVersionTwoPointFour) { EXPECT_EQ(audio::version() >> 16, 0x0204u); }

TEST(AudioLayer, ConvertsBetweenBytesAndSecondsAtTheStreamRate) {
    const Bytes stereo = audio_fixtures::encode_wav(audio_fixtures::music_like(44100, 2, 0.1), 16);
    const Bytes mono = audio_fixtures::encode_wav(audio_fixtures::music_like(22050, 1, 0.1), 16);
    ScopedStream stereo_stream(stereo, audio::StreamKind::DecodeOnly);
    ScopedStream mono_stream(mono, audio::StreamKind::DecodeOnly);
    // Stereo 16-bit at 44.1 kHz is 176400 bytes a second and mono at 22050 Hz is 44100; negative
    // and NaN seconds give 0 bytes.
    const struct {
        audio::Stream stream;
        double seconds;
        uint64_t bytes;
        double seconds_of_bytes;
    } cases[] = {
        {stereo_stream, 1.0, 176400, 1.0},
        {stereo_stream, 0.5, 88200, 0.5},
        {stereo_stream, -3.0, 0, 0.0},
        {stereo_stream, std::nan(""), 0, 0.0},
        {mono_stream, 1.0, 44100, 1.0},
        {mono_stream, 0.25, 11024, 5512.0 / 22050},  // 5512.5 frames: down to a whole frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(audio::seconds_to_bytes(c.stream, c.seconds), c.bytes);
        EXPECT_DOUBLE_EQ(audio::bytes_to_seconds(c.stream, c.bytes), c.seconds_of_bytes);
    }
    // Stepping a frame of video at a time lands on whole frames of sound, none skipped.
    for (int frame = 0; frame <= 3000; ++frame) {
        // 44100 / 30 is exactly 1470 frames, so video frame 1 is 5880 bytes; frame / 30.0 is not
        // exact in binary, so a product that lands just under a whole frame must not be cut down
        // to the frame before it.
        const uint64_t expected = uint64_t(frame) * 44100 / 30 * 4;
        ASSERT_EQ(audio::seconds_to_bytes(stereo_stream, frame / 30.0), expected) << "video frame " << frame;
    }
}

}  // namespace
