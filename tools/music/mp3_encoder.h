#pragma once
// Encodes the track as a constant-bit-rate MP3 with LAME. The first frame is LAME's info frame,
// which tells players the encoder's delay and padding, so gapless decoders start on the first
// sample of the track. No ID3 tag is written.
#include <cstdint>
#include <vector>

struct Mp3Settings {
    int bitrate_kbps;
    int quality;  // LAME's algorithm quality: 0 best .. 9 fastest
};

constexpr Mp3Settings MP3_SETTINGS = {192, 2};

// `pcm` is interleaved 16-bit stereo at 44.1 kHz. Throws std::runtime_error if LAME fails.
std::vector<uint8_t> encode_mp3(const std::vector<int16_t>& pcm, const Mp3Settings& settings);
