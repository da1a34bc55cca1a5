// Decode-only streams: every format agrees with an independent decoder, reports its shape, seeks
// sample-exactly; damaged input fails or decodes without reading outside its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "audio_test_support.h"

namespace {

using namespace audio_test;
using audio_fixtures::Bytes;
using audio_fixtures::Signal;

// One format under test. It holds how to make its file from a shared signal, what the stream must
// report, and the reference samples with the tolerance allowed for each output type.
struct DecodeCase {
    std::string name;
    // A function rather than a Signal, so cases share the one static signal built on first use.
    const Signal& (*signal)();
    std::function<Bytes(const Signal&)> encode;
    int frequency;
    int channels;
    // The expected StreamInfo values; eight_bit is true only for the 8-bit WAV case.
    bool eight_bit;
    // The reference decodes, from an independent decoder or, for PCM, the signal itself.
    std::function<std::vector<float>(const audio_fixtures::TempFolder&, const Bytes&)> reference_float;
    std::function<std::vector<int16_t>(const audio_fixtures::TempFolder&, const Bytes&)> reference_s16;
    float float_tolerance;  // of a full scale of 1
    int s16_tolerance;      // in 16-bit steps
};

// Divides by 32768, the same scale encode_ogg uses for its input, so -32768 becomes exactly -1.0.
std::vector<float> scaled_to_float(const std::vector<int16_t>& samples) {
    std::vector<float> result(samples.size());
    std::transform(samples.begin(), samples.end(), result.begin(),
                   [](int16_t s) { return float(s) / 32768.0f; });
    return result;
}

// The 8-bit WAV keeps only each sample's top byte, so its reference drops the low byte. 1000
// becomes 3·256 = 768, and -1000 becomes -4·256 = -1024 because the shift is arithmetic.
Signal eight_bit(Signal signal) {
    for (int16_t& sample : signal.samples) sample = int16_t((sample >> 8) * 256);
    return signal;
}

// Function-local statics: each signal is generated once, on its first call, and every case that
// names it gets the same samples.
const Signal& stereo_44k() {
    static const Signal signal = audio_fixtures::music_like(44100, 2, 1.5);
    return signal;
}
const Signal& mono_22k() {
    static const Signal signal = audio_fixtures::music_like(22050, 1, 1.0);
    return signal;
}
const Signal& stereo_48k() {
    static const Signal signal = audio_fixtures::music_like(48000, 2, 1.2);
    return signal;
}

std::vector<DecodeCase> decode_cases() {
    const auto mpg123_float = [](auto& folder, auto& bytes) {
        return audio_fixtures::mpg123_decode_float(folder, bytes);
    };
    const auto mpg123_s16 = [](auto& folder, auto& bytes) {
        return audio_fixtures::mpg123_decode_s16(folder, bytes);
    };
    const auto oggdec_s16 = [](auto& folder, auto& bytes) {
        return audio_fixtures::oggdec_decode_s16(folder, bytes);
    };
    const auto oggdec_float = [](auto& folder, auto& bytes) {
        return scaled_to_float(audio_fixtures::oggdec_decode_s16(folder, bytes));
    };
    // PCM references ignore the folder and the file and return a captured copy of the signal, in
    // 16-bit or float form.
    const auto pcm = [](const Signal& signal) { return [signal](auto&, auto&) { return signal.samples; }; };
    const auto pcm_float = [](const Signal& signal) {
        return [signal](auto&, auto&) { return scaled_to_float(signal.samples); };
    };
    // mpg123's float output may differ in the last bit of a float: its synthesis sums in an
    // order that depends on the decoder's state (far inside the standard's 2^-15 of full
    // scale); it rounds to 16 bits in its own synthesis, a step apart at most from rounding the
    // float. oggdec's 16-bit output is the float output rounded, within half a step.
    constexpr float FLOAT_ROUNDING = 1.0f / (1 << 20);
    // Half of one 16-bit step in float units, about 1.53e-5, plus a little slack for the float
    // arithmetic itself.
    constexpr float HALF_STEP = 0.5f / 32768.0f + 1e-7f;
    const auto mp3 = [](int kbps) {
        return [kbps](const Signal& s) { return audio_fixtures::encode_mp3(s, kbps); };
    };
    const auto ogg = [](float quality) {
        return [quality](const Signal& s) { return audio_fixtures::encode_ogg(s, quality); };
    };
    const auto wav = [](int bits) {
        return [bits](const Signal& s) { return audio_fixtures::encode_wav(s, bits); };
    };
    // For WAV the tolerances are zero: decoding 16-bit PCM, and the top byte of 8-bit PCM, must
    // reproduce the reference exactly.
    return {
        {"mp3_stereo_44100", stereo_44k, mp3(128), 44100, 2, false, mpg123_float, mpg123_s16, FLOAT_ROUNDING,
         1},
        {"mp3_mono_22050", mono_22k, mp3(64), 22050, 1, false, mpg123_float, mpg123_s16, FLOAT_ROUNDING, 1},
        {"ogg_stereo_48000", stereo_48k, ogg(0.4f), 48000, 2, false, oggdec_float, oggdec_s16, HALF_STEP, 0},
        {"ogg_mono_22050", mono_22k, ogg(0.2f), 22050, 1, false, oggdec_float, oggdec_s16, HALF_STEP, 0},
        {"wav16_stereo_44100", stereo_44k, wav(16), 44100, 2, false, pcm_float(stereo_44k()),
         pcm(stereo_44k()), 0.0f, 0},
        {"wav8_mono_22050", mono_22k, wav(8), 22050, 1, true, pcm_float(eight_bit(mono_22k())),
         pcm(eight_bit(mono_22k())), 0.0f, 0},
    };
}

class DecodeFormat : public ::testing::TestWithParam<DecodeCase> {};

// Finds the single largest absolute difference and reports its index, so a failure names the worst
// sample once; the sizes must match first.
template <class Sample, class Tolerance>
void expect_samples_near(const std::vector<Sample>& decoded, const std::vector<Sample>& reference,
                         Tolerance tolerance) {
    ASSERT_EQ(decoded.size(), reference.size());
    size_t worst = 0;
    double worst_difference = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        // Computed in double, so an int16_t difference as large as 32767 - (-32768) cannot
        // overflow.
        const double difference = std::abs(double(decoded[i]) - double(reference[i]));
        if (difference > worst_difference) {
            worst_difference = difference;
            worst = i;
        }
    }
    EXPECT_LE(worst_difference, double(tolerance)) << "at sample " << worst << " of " << decoded.size();
}

TEST_P(DecodeFormat, AgreesWithAnIndependentDecoderAndReportsItsShape) {
    const DecodeCase& c = GetParam();
    const Bytes file = c.encode(c.signal());
    audio_fixtures::TempFolder folder;
    ScopedStream stream(file, audio::StreamKind::DecodeOnly);
    ASSERT_NE(stream.get(), audio::NO_STREAM) << audio::last_error();

    audio::StreamInfo info{};
    ASSERT_TRUE(audio::get_info(stream, info));
    EXPECT_EQ(info.frequency, c.frequency);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.eight_bit, c.eight_bit);

    const std::vector<int16_t> reference_s16 = c.reference_s16(folder, file);
    // Lengths count bytes of 16-bit output for every format, the 8-bit WAV included: frames ×
    // channels × 2. For the 1.5 s stereo signal that is 66150 × 2 × 2 = 264600.
    const uint64_t length = audio::length_bytes(stream);
    EXPECT_EQ(length, reference_s16.size() * sizeof(int16_t));
    EXPECT_EQ(length, c.signal().frames() * size_t(c.channels) * 2) << "the length of the signal encoded";

    // Asked for a little more than there is, as a caller that trusts no length would.
    std::vector<float> floats(length / 2 + 64, 99.0f);
    // decode_float writes four bytes per sample, against two in length, so the whole stream
    // returns length * 2 bytes. The first of the 64 extra floats must still hold the 99.0
    // sentinel.
    EXPECT_EQ(audio::decode_float(stream, floats.data(), floats.size() * sizeof(float)), length * 2);
    EXPECT_EQ(floats[length / 2], 99.0f) << "wrote past the decoded samples";
    floats.resize(length / 2);
    expect_samples_near(floats, c.reference_float(folder, file), c.float_tolerance);
    // Position is kept in 16-bit bytes even after a float decode, so at the end it reads length,
    // not length * 2.
    EXPECT_EQ(audio::position_bytes(stream), length);

    ASSERT_TRUE(audio::set_position_bytes(stream, 0));
    std::vector<int16_t> shorts(length / 2);
    // Rewound, the same stream decodes again, now as 16-bit samples that must match the reference
    // within s16_tolerance steps.
    EXPECT_EQ(audio::decode_s16(stream, shorts.data(), length), length);
    expect_samples_near(shorts, reference_s16, c.s16_tolerance);
    EXPECT_EQ(audio::decode_s16(stream, shorts.data(), length), 0u) << "the end stays the end";
}

TEST_P(DecodeFormat, SeeksToAnExactFrame) {
    const DecodeCase& c = GetParam();
    const Bytes file = c.encode(c.signal());
    ScopedStream stream(file, audio::StreamKind::DecodeOnly);
    ASSERT_NE(stream.get(), audio::NO_STREAM) << audio::last_error();
    const uint64_t length = audio::length_bytes(stream);
    std::vector<float> whole(length / 2);
    ASSERT_EQ(audio::decode_float(stream, whole.data(), whole.size() * sizeof(float)), length * 2);

    // Bytes per frame in 16-bit terms: 4 for stereo, 2 for mono.
    const uint64_t frame_bytes = uint64_t(c.channels) * 2;
    const uint64_t total_frames = length / frame_bytes;
    // The start, frames in the middle (one off a codec frame boundary), the last frame. Off by a
    // frame, a sample would differ by far more than the codec's rounding.
    for (const uint64_t frame : {uint64_t(0), uint64_t(1153), total_frames / 2 + 7, total_frames - 1}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Asking for one byte past a frame's start must land on that frame: in stereo, frame 1153
        // asks for 4613 and reads back 4612.
        ASSERT_TRUE(audio::set_position_bytes(stream, frame * frame_bytes + 1))
            << "inside a frame rounds down";
        EXPECT_EQ(audio::position_bytes(stream), frame * frame_bytes);
        // Up to 2000 frames from the seek point, fewer near the end; from the last frame, only
        // that one frame's samples.
        std::vector<float> part(std::min<uint64_t>(2000, total_frames - frame) * uint64_t(c.channels));
        ASSERT_EQ(audio::decode_float(stream, part.data(), part.size() * sizeof(float)),
                  part.size() * sizeof(float));
        // The slice of the one-pass decode at the same sample offset; the decode after the seek
        // must agree with it within the format's tolerance.
        const std::vector<float> expected(whole.begin() + long(frame) * c.channels,
                                          whole.begin() + long(frame) * c.channels + long(part.size()));
        expect_samples_near(part, expected, c.float_tolerance);
    }
    ASSERT_TRUE(audio::set_position_bytes(stream, length)) << "the end itself is a position";
    float sample = 0;
    // At the end a decode returns nothing, and a seek one frame beyond the end fails without
    // moving the position.
    EXPECT_EQ(audio::decode_float(stream, &sample, sizeof sample * size_t(c.channels)), 0u);
    EXPECT_FALSE(audio::set_position_bytes(stream, length + frame_bytes));
    EXPECT_EQ(audio::position_bytes(stream), length) << "a failed seek leaves the position";
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeFormat, ::testing::ValuesIn(decode_cases()),
                         [](const auto& info) { return info.param.name; });

// Repeatable noise: one linear congruential step per byte, keeping the top 8 bits; the seed picks
// the sequence.
Bytes random_bytes(size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = uint8_t(seed >> 24);
    }
    return bytes;
}

Bytes with_prefix(const std::string& prefix, Bytes rest) {
    rest.insert(rest.begin(), prefix.begin(), prefix.end());
    return rest;
}

// Starts from a valid 16-frame mono 16-bit WAV, 44 header bytes plus 32 data bytes. It overwrites
// single fields at the offsets encode_wav wrote them: the fmt chunk size at 16, the low byte of
// the channel count at 22, the low byte of the bits per sample at 34, and the data size at 40.
Bytes wav_header(uint16_t channels, uint16_t bits, uint32_t fmt_size, uint32_t data_size) {
    Bytes wav = audio_fixtures::encode_wav(audio_fixtures::ramp(8000, 1, 16), 16);
    const auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) wav[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put32(16, fmt_size);
    wav[22] = uint8_t(channels);
    wav[34] = uint8_t(bits);
    put32(40, data_size);
    return wav;
}

TEST(DamagedInput, IsRefusedWithoutReadingOutsideItsBytes) {
    const Bytes mp3 = audio_fixtures::encode_mp3(mono_22k(), 64);
    const Bytes ogg = audio_fixtures::encode_ogg(mono_22k(), 0.2f);
    // Every case must be refused by create_stream with an error message set.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0xFF}},
        {"noise", random_bytes(4096, 1)},
        {"Ogg page magic then noise", with_prefix("OggS", random_bytes(4096, 2))},
        {"Ogg cut inside its headers", Bytes(ogg.begin(), ogg.begin() + 100)},
        {"RIFF WAVE without chunks", with_prefix("RIFF\x04\0\0\0WAVE", {})},
        {"WAV format chunk longer than the file", wav_header(1, 16, 0x7FFFFFF0, 32)},
        {"WAV with 24-bit samples", wav_header(1, 24, 16, 32)},
        {"WAV with no channels", wav_header(0, 16, 16, 32)},
        {"WAV with an empty data chunk", wav_header(1, 16, 16, 0)},
        {"ID3 tag claiming 256 MB", with_prefix("ID3\x04\0\0\x7F\x7F\x7F\x7F", random_bytes(64, 3))},
        {"MPEG frame header alone", {0xFF, 0xFB, 0x90, 0x64}},
        {"MP3 cut after its first bytes", Bytes(mp3.begin(), mp3.begin() + 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact-size heap copy: a read past the end is an error under the address sanitizer.
        const auto copy = std::make_unique<uint8_t[]>(std::max<size_t>(c.bytes.size(), 1));
        std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
        // Empty input passes nullptr with size 0 rather than the one-byte buffer.
        const audio::Stream stream = audio::create_stream(
            c.bytes.empty() ? nullptr : copy.get(), c.bytes.size(), audio::StreamKind::DecodeOnly, false);
        EXPECT_EQ(stream, audio::NO_STREAM);
        EXPECT_FALSE(audio::last_error().empty());
        // free_stream is also called on NO_STREAM here, so freeing a stream that never opened must
        // do no harm.
        audio::free_stream(stream);
    }
}

TEST(DamagedInput, DamageInsideAStreamIsDecodedAndPlayedWithinItsLength) {
    // A silent output lets the Play stream advance and stop.
    ASSERT_TRUE(audio::open_output(44100, audio::OutputChoice::Silent));
    for (const Bytes& intact :
         {audio_fixtures::encode_mp3(stereo_44k(), 128), audio_fixtures::encode_ogg(stereo_44k(), 0.4f)}) {
        // Noise over a stretch in the middle, then the file cut short. Both decoders resync.
        Bytes damaged = intact;
        // Noise one eighth of the file long starts a third of the way in, and the last quarter is
        // then cut. A 40000-byte file gets noise over bytes 13333 to 18332 and keeps 30000 bytes.
        const Bytes noise = random_bytes(damaged.size() / 8, 4);
        std::copy(noise.begin(), noise.end(), damaged.begin() + long(damaged.size() / 3));
        damaged.resize(damaged.size() * 3 / 4);
        const auto copy = std::make_unique<uint8_t[]>(damaged.size());
        std::copy(damaged.begin(), damaged.end(), copy.get());
        const audio::Stream stream =
            audio::create_stream(copy.get(), damaged.size(), audio::StreamKind::DecodeOnly, false);
        ASSERT_NE(stream, audio::NO_STREAM) << audio::last_error();
        const uint64_t length = audio::length_bytes(stream);
        std::vector<float> floats(length / 2);
        // Damage may shorten the decode, so the byte count is only bounded by the reported length,
        // and every sample must still be finite.
        EXPECT_LE(audio::decode_float(stream, floats.data(), floats.size() * sizeof(float)), length * 2);
        for (const float sample : floats) ASSERT_TRUE(std::isfinite(sample));
        // Half the length, rounded down to a multiple of 4, is a frame boundary for 16-bit stereo;
        // from there, at most the remaining bytes decode.
        const uint64_t middle = length / 2 / 4 * 4;
        EXPECT_TRUE(audio::set_position_bytes(stream, middle));
        std::vector<int16_t> shorts(length / 2);
        EXPECT_LE(audio::decode_s16(stream, shorts.data(), length), length - middle);
        audio::free_stream(stream);

        // Played from just before the damage to the end, through the progressive decoder.
        const audio::Stream playing =
            audio::create_stream(copy.get(), damaged.size(), audio::StreamKind::Play, false);
        // The play stream starts a third of the way through, on a frame boundary. It must stop by
        // itself within 5 seconds, and its position must not pass the reported length.
        ASSERT_TRUE(audio::set_position_bytes(playing, length / 3 / 4 * 4));
        ASSERT_TRUE(audio::play(playing));
        EXPECT_TRUE(wait_until([&] { return audio::activity(playing) == audio::Activity::Stopped; }, 5.0));
        EXPECT_LE(audio::position_bytes(playing), length);
        audio::free_stream(playing);
    }
    audio::close_output();
}

}  // namespace
