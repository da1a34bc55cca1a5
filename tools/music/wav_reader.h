#pragma once
// Reads 16-bit PCM WAV data as the speech program writes it to a pipe: its RIFF and data sizes
// may be placeholders, so the data runs to the end of the bytes.
#include <cstdint>
#include <vector>

struct PcmAudio {
    int sample_rate;
    std::vector<float> samples;  // mono: the channels averaged, full scale at +-1
};

// Throws std::runtime_error on anything but 16-bit PCM WAV.
PcmAudio parse_wav(const std::vector<uint8_t>& bytes);
