#pragma once
// The layout facts of a PNG image: samples per pixel, packed row lengths and the Adam7 passes.
#include <cstddef>
#include <cstdint>

// IHDR fields, one byte each after the two 32-bit sizes.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bit_depth = 0;
    uint8_t colour_type = 0;
    uint8_t compression_method = 0;
    uint8_t filter_method = 0;
    uint8_t interlace_method = 0;
};

constexpr uint8_t PNG_GREY = 0;
constexpr uint8_t PNG_RGB = 2;
constexpr uint8_t PNG_PALETTE = 3;
constexpr uint8_t PNG_GREY_ALPHA = 4;
constexpr uint8_t PNG_RGBA = 6;

// Samples per pixel of a colour type; 0 for a type PNG does not define.
unsigned png_channels(uint8_t colour_type);

// The colour type and depth combinations our RGBA decoder reads.
bool png_layout_supported(uint8_t colour_type, uint8_t bit_depth);

// Bytes of one packed row of `width` pixels of `bits_per_pixel` (without the filter byte).
inline uint64_t png_row_bytes(uint32_t width, unsigned bits_per_pixel) {
    return (uint64_t(width) * bits_per_pixel + 7) / 8;
}

// One interlace pass: the pixels at (x0 + k*dx, y0 + k*dy). A plain image is one pass of step 1.
struct PngPass {
    uint32_t x0, y0, dx, dy;
};
constexpr PngPass PNG_SINGLE_PASS = {0, 0, 1, 1};
constexpr PngPass PNG_ADAM7_PASSES[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Pixels of a pass along one axis of `size` pixels.
inline uint32_t png_pass_extent(uint32_t size, uint32_t start, uint32_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

// True when `compressed_size` bytes of zlib data could possibly hold the filtered rows of the
// header's image: deflate expands at most 1032 times, and every pixel needs at least one bit.
bool png_image_data_could_fill(const PngHeader& header, size_t compressed_size);
