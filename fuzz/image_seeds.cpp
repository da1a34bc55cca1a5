#include "image_seeds.h"

#include <string>

#include "image_writers.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A colour of a small test picture: a few flat stretches for run-length packets.
uint8_t sample(uint32_t x, uint32_t y, int channel) { return uint8_t((x / 2) * 60 + y * 25 + channel * 80); }

Bytes bytes_of(const std::string& file) { return Bytes(file.begin(), file.end()); }

// The writers store a picture bottom row first and its samples as BGR(A); picture row
// height - 1 - y holds the file's row y, so the files keep the samples as laid out here.
Picture stored_picture(uint32_t width, uint32_t height, int channels) {
    Picture picture{width, height, channels, {}};
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t y = height - 1 - row;
            const int order[4] = {2, 1, 0, 3};
            for (int c = 0; c < channels; ++c) picture.rows.push_back(sample(x, y, order[c]));
        }
    return picture;
}

Bytes tga(uint32_t width, uint32_t height, int bytes_per_pixel, bool run_length) {
    return bytes_of(tga_file(stored_picture(width, height, bytes_per_pixel), run_length));
}

Bytes bmp(uint32_t width, uint32_t height) { return bytes_of(bmp_file(stored_picture(width, height, 3))); }

// Samples in scanline order, top row first: in colour the row's bytes run on as R, G, B.
Bytes jpeg(uint32_t width, uint32_t height, bool grey, bool progressive) {
    const int components = grey ? 1 : 3;
    Picture picture{width, height, 3, {}};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                picture.rows.push_back(sample(x * uint32_t(components) + uint32_t(grey ? 0 : c), y, 0));
    return bytes_of(jpeg_file(picture, grey, 75, ChromaSampling::libjpeg_default, progressive));
}

}  // namespace

std::vector<Bytes> tga_seed_files() {
    return {tga(4, 3, 3, false), tga(2, 2, 4, false), tga(6, 2, 3, true), tga(4, 4, 4, true)};
}

std::vector<Bytes> bmp_seed_files() { return {bmp(4, 2), bmp(3, 3), bmp(1, 1)}; }

std::vector<Bytes> jpeg_seed_files() {
    return {jpeg(16, 16, false, false), jpeg(9, 7, true, false), jpeg(24, 8, false, true)};
}
