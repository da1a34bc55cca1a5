#pragma once
// A sound format as a WAVEFORMATEX (18 bytes in a file): what the decoded sound track has and
// what the video writer stores.
#include <cstdint>

namespace platform {

struct WaveFormat {
    uint16_t format_tag = 1;  // PCM
    uint16_t channels = 0;
    uint32_t samples_per_second = 0;
    uint32_t average_bytes_per_second = 0;
    uint16_t block_align = 0;  // bytes per sample frame
    uint16_t bits_per_sample = 16;
    uint16_t extra_size = 0;
};

}  // namespace platform
