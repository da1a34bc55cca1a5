#pragma once
// Test pictures and the pixel blocks the decoders should make of them.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    int channels = 3;           // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> rows;  // top row first

    const uint8_t* pixel(uint32_t x, uint32_t y) const { return &rows[(size_t(y) * width + x) * channels]; }
};

// A picture whose colour changes every `block` columns and on every row; the top-left block is
// pure red (with full alpha). Blocks wider than one pixel give run-length encoders runs to find.
Picture make_picture(uint32_t width, uint32_t height, int channels, uint32_t block = 1);

// The pixels bottom row first with `channels` samples each; alpha 255 where the picture has none.
std::vector<uint8_t> bottom_row_first(const Picture& picture, int channels);
