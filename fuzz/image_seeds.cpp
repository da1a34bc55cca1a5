#include "image_seeds.h"

#include <cstdio>
#include <cstdlib>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

using Bytes = std::vector<uint8_t>;

void append_le(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A colour of a small test picture: a few flat stretches for run-length packets.
uint8_t sample(uint32_t x, uint32_t y, int channel) { return uint8_t((x / 2) * 60 + y * 25 + channel * 80); }

Bytes tga(uint32_t width, uint32_t height, int bytes_per_pixel, bool run_length) {
    Bytes file = {0, 0, uint8_t(run_length ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    append_le(file, width, 2);
    append_le(file, height, 2);
    file.push_back(uint8_t(bytes_per_pixel * 8));
    file.push_back(0);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; x += run_length ? 2 : 1) {
            if (run_length) file.push_back(0x81);  // the two pixels of a flat stretch as one run
            for (int c = 0; c < bytes_per_pixel; ++c) file.push_back(sample(x, y, c));
        }
    }
    return file;
}

Bytes bmp(uint32_t width, uint32_t height) {
    const uint32_t row = (width * 3 + 3) / 4 * 4;
    Bytes file = {'B', 'M'};
    append_le(file, 54 + row * height, 4);
    append_le(file, 0, 4);
    append_le(file, 54, 4);
    append_le(file, 40, 4);
    append_le(file, width, 4);
    append_le(file, height, 4);
    append_le(file, 1, 2);
    append_le(file, 24, 2);
    append_le(file, 0, 4);
    append_le(file, row * height, 4);
    for (int i = 0; i < 4; ++i) append_le(file, i < 2 ? 2835 : 0, 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) file.push_back(sample(x, y, c));
        file.resize(file.size() + (row - width * 3), 0);
    }
    return file;
}

Bytes jpeg(uint32_t width, uint32_t height, bool grey, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes line(size_t(width) * 3);
    while (info.next_scanline < height) {
        for (uint32_t x = 0; x < width * uint32_t(info.input_components); ++x)
            line[x] = sample(x, info.next_scanline, 0);
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

}  // namespace

std::vector<Bytes> tga_seed_files() { return {tga(4, 3, 3, false), tga(2, 2, 4, false), tga(6, 2, 3, true), tga(4, 4, 4, true)}; }

std::vector<Bytes> bmp_seed_files() { return {bmp(4, 2), bmp(3, 3), bmp(1, 1)}; }

std::vector<Bytes> jpeg_seed_files() {
    return {jpeg(16, 16, false, false), jpeg(9, 7, true, false), jpeg(24, 8, false, true)};
}
