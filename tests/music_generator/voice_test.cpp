// The spoken phrases: the table the subtitles share, the speech program's output read and
// resampled, and each phrase placed so that it is heard when its subtitle shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "audio_buffer.h"
#include "resampler.h"
#include "score.h"
#include "speech.h"
#include "util/music/voice_phrases.h"
#include "voice_track.h"
#include "wav_reader.h"

namespace {

bool ends_sentence(const std::string& text) {
    return !text.empty() && std::strchr(".!?", text.back()) != nullptr;
}

TEST(VoicePhrasesTest, TwentyTwoShortPhrasesThenTwoSentencesOverTwoLinesEach) {
    ASSERT_EQ(VOICE_PHRASE_COUNT, 22u);
    for (size_t k = 0; k < VOICE_PHRASE_COUNT; ++k) {
        const std::string text = VOICE_PHRASES[k].text;
        const bool sentence_line = k >= VOICE_PHRASE_COUNT - VOICE_SENTENCE_LINE_COUNT;
        EXPECT_FALSE(text.empty()) << k + 1;
        EXPECT_LE(text.size(), sentence_line ? VOICE_SENTENCE_LINE_MAX_LENGTH : VOICE_PHRASE_MAX_LENGTH)
            << text;
        EXPECT_EQ(text.find('%'), std::string::npos) << "the subtitle prints it as a format: " << text;
        // A sentence's first line runs on into its second; everything else ends where it ends.
        const bool first_line_of_sentence = sentence_line && (VOICE_PHRASE_COUNT - k) % 2 == 0;
        EXPECT_EQ(ends_sentence(text), !first_line_of_sentence) << text;
    }
}

TEST(VoicePhrasesTest, PhrasesFollowOneAnotherWithinTheShow) {
    const double show_seconds = 256 * 60.0 / 145.0;
    for (size_t k = 0; k < VOICE_PHRASE_COUNT; ++k) {
        const VoicePhrase& phrase = VOICE_PHRASES[k];
        EXPECT_GT(phrase.duration_seconds, 0.0f);
        EXPECT_LE(phrase.start_seconds + VOICE_PHRASE_DELAY_SECONDS + phrase.duration_seconds, show_seconds);
        if (k > 0) {
            const VoicePhrase& previous = VOICE_PHRASES[k - 1];
            EXPECT_GE(phrase.start_seconds, previous.start_seconds + previous.duration_seconds)
                << "phrase " << k + 1 << " overlaps the one before";
        }
    }
}

// A WAV file as the speech program streams it: sizes it cannot know yet are placeholders.
std::vector<uint8_t> streamed_wav(int channels, int rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    const auto text = [&](const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); };
    const auto le = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
    };
    text("RIFF");
    le(0x7FFFF024, 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);
    le(uint32_t(channels), 2);
    le(uint32_t(rate), 4);
    le(uint32_t(rate * channels * 2), 4);
    le(uint32_t(channels * 2), 2);
    le(16, 2);
    text("data");
    le(0x7FFFF000, 4);
    for (int16_t sample : samples) le(uint16_t(sample), 2);
    return bytes;
}

TEST(SpeechTest, ReadsStreamedWavDataToTheEndAveragingChannels) {
    const PcmAudio audio = parse_wav(streamed_wav(2, 22050, {16384, 0, -32768, -32768, 100, 300}));
    EXPECT_EQ(audio.sample_rate, 22050);
    ASSERT_EQ(audio.samples.size(), 3u);
    EXPECT_FLOAT_EQ(audio.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(audio.samples[1], -1.0f);
    EXPECT_FLOAT_EQ(audio.samples[2], 200.0f / 32768.0f);

    std::vector<uint8_t> float_wav = streamed_wav(1, 22050, {0});
    float_wav[20] = 3;  // IEEE float format
    EXPECT_THROW(parse_wav(float_wav), std::runtime_error);
    EXPECT_THROW(parse_wav({'R', 'I', 'F', 'F'}), std::runtime_error);
}

TEST(SpeechTest, ResamplingKeepsPitchAndLevel) {
    // A 1 kHz tone from the speech program's rate up to the track's.
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * float(std::sin(2 * M_PI * 1000.0 * double(i) / 22050));
    const std::vector<float> up = resample(tone, 22050, SAMPLE_RATE);
    ASSERT_EQ(up.size(), 44100u);
    int crossings = 0;
    float peak = 0.0f;
    for (size_t i = 4410; i < 39690; ++i) {  // away from the edges
        crossings += (up[i - 1] < 0.0f) != (up[i] < 0.0f);
        peak = std::max(peak, std::fabs(up[i]));
    }
    EXPECT_NEAR(crossings, 2 * 800, 2);  // 0.8 s of 1 kHz
    EXPECT_NEAR(peak, 0.5f, 0.005f);
}

TEST(SpeechTest, SpeaksEachPhraseWithinItsSubtitlesTime) {
    const SpeechSettings settings = default_speech_settings(MUSIC_TEST_SPEECH_PROGRAM);
    for (const VoicePhrase& phrase : VOICE_PHRASES) {
        const VoiceClip clip = speak_within(settings, phrase.text, phrase.duration_seconds);
        EXPECT_LE(clip.speech_frames, seconds_to_frames(phrase.duration_seconds)) << phrase.text;
        // Trimmed to the speech: it begins within the short lead-in, and fills most of the clip.
        EXPECT_LT(clip.lead_in, seconds_to_frames(0.01));
        EXPECT_GT(clip.speech_frames, clip.samples.size() * 8 / 10) << phrase.text;
    }
    EXPECT_THROW(speak_within(settings, "far too many words for a tenth of a second", 0.1),
                 std::runtime_error);
}

TEST(VoiceTrackTest, SpeechBeginsAtItsOnsetAndTheMusicDucksAroundIt) {
    // A synthetic clip: 100 frames of silence, then a second of tone.
    VoiceClip clip{std::vector<float>(100 + SAMPLE_RATE, 0.0f), 100, SAMPLE_RATE};
    for (size_t i = 100; i < clip.samples.size(); ++i) clip.samples[i] = float(std::sin(0.05 * double(i)));
    const double onset = 2.0;
    const VoiceTrack track = render_voice_track({{onset, clip}}, seconds_to_frames(6.0));

    const size_t onset_frame = seconds_to_frames(onset);
    size_t first_sound = 0;
    while (first_sound < track.audio.size() && std::fabs(track.audio[first_sound]) < 1e-3f) ++first_sound;
    EXPECT_GE(first_sound, onset_frame);
    EXPECT_LE(first_sound, onset_frame + 30);
    EXPECT_FLOAT_EQ(track.duck[seconds_to_frames(1.0)], 1.0f);
    EXPECT_LT(track.duck[onset_frame + SAMPLE_RATE / 2], 0.5f);
    EXPECT_GT(track.duck[seconds_to_frames(5.5)], 0.98f);
    // The last words go into the echo harder than the first.
    EXPECT_GT(track.echo_send[onset_frame + SAMPLE_RATE - 10], 2.0f * track.echo_send[onset_frame + 10]);
}

}  // namespace
