/*
 * Sizes an Image's zero-filled sample buffer under its pixel limit, and copies its top-first rows
 * into a bottom-first RGBA block on the C heap. A single grey sample is spread over red, green and
 * blue.
 */
#include "util/texture/image.h"

#include <cstdlib>

bool Image::allocate(uint32_t new_width, uint32_t new_height) {
    // Cleared first so that a refused size leaves an empty image rather than the previous one.
    pixels.clear();
    width = height = 0;
    if (uint64_t(new_width) * new_height > max_pixels) return false;
    pixels.assign(size_t(new_width) * new_height * size_t(channels), 0);
    width = new_width;
    height = new_height;
    return true;
}

unsigned char* Image::to_rgba() const {
    const size_t row_bytes = size_t(width) * 4;
    if (row_bytes == 0 || height == 0) return nullptr;
    auto* rgba = static_cast<unsigned char*>(std::malloc(row_bytes * height));
    if (rgba == nullptr) return nullptr;
    // OpenGL wants the bottom row first.
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = row(height - 1 - y);
        unsigned char* target = rgba + size_t(y) * row_bytes;
        for (uint32_t x = 0; x < width; ++x, source += channels, target += 4) {
            target[0] = source[0];
            target[1] = source[channels >= 3 ? 1 : 0];
            target[2] = source[channels >= 3 ? 2 : 0];
            target[3] = 255;
        }
    }
    return rgba;
}
