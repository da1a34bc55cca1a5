/*
 * Generates deterministic test pixels and lays them out the way GL does. make_picture derives each
 * sample from its block column and row, so neighbouring blocks differ. bottom_row_first flips the
 * rows and pads or cuts each pixel to the requested channel count.
 */
#include "picture.h"

Picture make_picture(uint32_t width, uint32_t height, int channels, uint32_t block) {
    Picture picture{width, height, channels, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t column = x / block;
            // Samples wrap at 8 bits. For example, at column 1, row 2 the red sample is 53 + 22 =
            // 75.
            uint8_t rgba[4] = {uint8_t(column * 53 + y * 11), uint8_t(y * 37 + 5), uint8_t(column * 29 + 90),
                               uint8_t(255 - column * 7 - y * 3)};
            if (column == 0 && y == 0) {
                rgba[0] = 255, rgba[1] = 0, rgba[2] = 0, rgba[3] = 255;
            }
            // Only the first `channels` samples are appended, so a 3-channel picture drops the
            // computed alpha.
            picture.rows.insert(picture.rows.end(), rgba, rgba + channels);
        }
    }
    return picture;
}

std::vector<uint8_t> bottom_row_first(const Picture& picture, int channels) {
    std::vector<uint8_t> out;
    for (uint32_t y = picture.height; y-- > 0;) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            for (int c = 0; c < channels; ++c) out.push_back(c < picture.channels ? p[c] : 255);
        }
    }
    return out;
}
