// The whole generator on a shortened track: the same sources give the same bytes, the master
// never clips, and the MP3 is a clean constant-bit-rate stream.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "composition.h"
#include "generator.h"
#include "mp3_encoder.h"
#include "pcm.h"
#include "renderer.h"

namespace {

constexpr double SHORT_SECONDS = 8.0;  // holds the first voice phrases and the groove's start

TEST(RenderTest, SameSourcesGiveTheSameBytes) {
    const GeneratedMusic first = generate_music(MUSIC_TEST_SPEECH_PROGRAM, SHORT_SECONDS);
    const GeneratedMusic second = generate_music(MUSIC_TEST_SPEECH_PROGRAM, SHORT_SECONDS);
    EXPECT_FALSE(first.stream.empty());
    EXPECT_EQ(first.stream, second.stream);
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.description, second.description);
    EXPECT_EQ(first.lfo_template, second.lfo_template);
}

TEST(RenderTest, MasterStaysBelowTheCeilingThroughTheLoudOpening) {
    // Thirty seconds: intro, groove with voices, the theme's first bars and its crash.
    const double seconds = 30.0;
    const RenderedSong song =
        render_song(compose_score(), speak_phrases(MUSIC_TEST_SPEECH_PROGRAM, seconds), seconds);
    ASSERT_EQ(song.audio.frames(), seconds_to_frames(seconds));
    float peak = 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < song.audio.frames(); ++i) {
        peak = std::max({peak, std::fabs(song.audio.left[i]), std::fabs(song.audio.right[i])});
        sum += double(song.audio.left[i]) * song.audio.left[i];
    }
    EXPECT_LE(peak, MASTER_CEILING * 1.0001f);
    EXPECT_LT(song.limiter_gain, 1.0f);  // the limiter had work to do
    // Loud enough to matter: average level above -24 dBFS.
    EXPECT_GT(10.0 * std::log10(sum / double(song.audio.frames())), -24.0);

    int pcm_peak = 0;
    for (int16_t sample : to_pcm16(song.audio, 1)) pcm_peak = std::max(pcm_peak, std::abs(int(sample)));
    EXPECT_LE(pcm_peak, int(MASTER_CEILING * 32767.0f) + 2);
    // The fade leaves the last frame silent.
    EXPECT_EQ(song.audio.left.back(), 0.0f);
}

TEST(RenderTest, Mp3IsAnInfoFrameThenConstantBitRateFramesToTheEnd) {
    StereoBuffer tone(2 * SAMPLE_RATE);
    for (size_t i = 0; i < tone.frames(); ++i) {
        tone.left[i] = 0.5f * float(std::sin(0.06 * double(i)));
        tone.right[i] = 0.5f * float(std::sin(0.07 * double(i)));
    }
    const std::vector<uint8_t> mp3 = encode_mp3(to_pcm16(tone, 1), MP3_SETTINGS);
    ASSERT_GT(mp3.size(), 40u);
    // MPEG-1 layer III, 44.1 kHz stereo side information is 32 bytes; the tag follows.
    EXPECT_EQ(std::memcmp(mp3.data() + 36, "Info", 4), 0);

    size_t at = 0, frames = 0;
    while (at + 4 <= mp3.size()) {
        ASSERT_EQ(mp3[at], 0xFF) << "frame " << frames;
        ASSERT_EQ(mp3[at + 1], 0xFB) << "frame " << frames;         // MPEG-1, layer III, no CRC
        ASSERT_EQ(mp3[at + 2] & 0xFC, 0xB0) << "frame " << frames;  // 192 kbps, 44.1 kHz
        ASSERT_EQ(mp3[at + 3] >> 6, 1) << "frame " << frames;       // joint stereo
        const size_t padding = (mp3[at + 2] >> 1) & 1;
        at += 144 * 192000 / 44100 + padding;
        ++frames;
    }
    EXPECT_EQ(at, mp3.size());  // no trailing tag
    // The tag frame, then the track with the encoder's delay and padding: 1152 samples a frame.
    EXPECT_NEAR(double(frames), 1.0 + (2.0 * SAMPLE_RATE + 1105) / 1152.0, 2.0);
}

TEST(RenderTest, TrackEndsShortlyAfterTheScore) {
    const double score_seconds = 256 * 60.0 / 145.0;
    EXPECT_GT(song_seconds(), score_seconds);
    EXPECT_LE(song_seconds(), 110.0);
}

}  // namespace
