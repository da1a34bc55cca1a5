#pragma once
// The track as 16-bit PCM for the encoder: interleaved left/right, with triangular dither from a
// seeded generator, so the bits below the last one are spread as noise and the result repeats.
#include <cstdint>
#include <vector>

#include "audio_buffer.h"

std::vector<int16_t> to_pcm16(const StereoBuffer& audio, uint32_t dither_seed);
