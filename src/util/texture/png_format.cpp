/*
 * Answers layout questions asked before any pixel buffer exists: the samples per colour type,
 * which colour type and depth pairs are read, and whether an amount of compressed data could fill
 * the image at all.
 */
#include "util/texture/png_format.h"

unsigned png_channels(uint8_t colour_type) {
    switch (colour_type) {
    case PNG_GREY:
        return 1;
    case PNG_RGB:
        return 3;
    case PNG_PALETTE:
        return 1;
    case PNG_GREY_ALPHA:
        return 2;
    case PNG_RGBA:
        return 4;
    default:
        return 0;
    }
}

bool png_layout_supported(uint8_t colour_type, uint8_t bit_depth) {
    switch (colour_type) {
    case PNG_GREY:
        return bit_depth == 1 || bit_depth == 8;
    case PNG_RGB:
        return bit_depth == 8 || bit_depth == 16;
    case PNG_PALETTE:
        return bit_depth == 4 || bit_depth == 8;
    case PNG_GREY_ALPHA:
        return bit_depth == 8;
    case PNG_RGBA:
        return bit_depth == 8;
    default:
        return false;
    }
}

bool png_image_data_could_fill(const PngHeader& header, size_t compressed_size) {
    constexpr uint64_t MOST_PER_BYTE = 1032;
    constexpr uint64_t LARGEST_INPUT = uint64_t(1) << 50;  // keeps the products below 2^64
    // Past 2^50 bytes no bound is computed and the data counts as enough.
    if (compressed_size >= LARGEST_INPUT) return true;
    // For example, 100 compressed bytes give (100 * 1032 + 2064) * 8 = 842112 bits; at 24 bits per
    // 8-bit RGB pixel that allows at most 35088 pixels.
    const uint64_t most_bits = (uint64_t(compressed_size) * MOST_PER_BYTE + 2 * MOST_PER_BYTE) * 8;
    // An unknown colour type or a zero depth counts as 1, so the division below never divides by
    // zero.
    const uint64_t channels = png_channels(header.colour_type) != 0 ? png_channels(header.colour_type) : 1;
    const uint64_t depth = header.bit_depth != 0 ? header.bit_depth : 1;
    const uint64_t bits_per_pixel = channels * depth;
    // width * height < 2^64 always; compare through division so nothing overflows.
    const uint64_t pixels = uint64_t(header.width) * header.height;
    return pixels <= most_bits / bits_per_pixel;
}
