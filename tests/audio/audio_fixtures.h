#pragma once
// Sound files made at run time for the audio tests and benchmark: a generated signal encoded
// with the reference MP3 and Vorbis encoders or written as PCM WAV, and the independent
// command-line decoders to compare with.
#include <cstdint>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace audio_fixtures {

struct Signal {
    int frequency;
    int channels;
    std::vector<int16_t> samples;  // channels interleaved
    size_t frames() const { return samples.size() / size_t(channels); }
};

// Tones, a sweep and a little noise, different in each channel; the same on every run.
Signal music_like(int frequency, int channels, double seconds);
// Each sample a multiple of 4 (so that volumes of 1/2 and 1/4 scale it exactly) and never 0.
Signal ramp(int frequency, int channels, size_t frames);

using Bytes = std::vector<uint8_t>;
Bytes encode_mp3(const Signal& signal, int kilobits_per_second);
Bytes encode_ogg(const Signal& signal, float quality);
Bytes encode_wav(const Signal& signal, int bits);

// The test-support folder, where the decoders' files go.
using TempFolder = ::TempFolder;

void write_file(const std::string& path, const Bytes& bytes);
Bytes read_file(const std::string& path);

// Decodes with the mpg123 and oggdec programs to raw samples; fails the test where one is
// missing or fails. Paths to the programs come from the build.
std::vector<float> mpg123_decode_float(const TempFolder& folder, const Bytes& mp3);
std::vector<int16_t> mpg123_decode_s16(const TempFolder& folder, const Bytes& mp3);
std::vector<int16_t> oggdec_decode_s16(const TempFolder& folder, const Bytes& ogg);
// The shell command that decodes `mp3_path` to raw 16-bit samples and drops them.
std::string mpg123_discard_command(const std::string& mp3_path);

}  // namespace audio_fixtures
