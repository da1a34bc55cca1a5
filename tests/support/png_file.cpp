/*
 * Writes a GL read-back to disk as an RGB PNG. The RGBA rows are first flipped to top first and
 * stripped of alpha into a packed buffer, then libpng encodes that buffer into memory, and only
 * the finished encoding is written to the file. libpng errors arrive as exceptions through
 * throw_png_error, so each path after creating the write struct destroys it.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "png_memory.h"

void write_rgb_png_from_gl(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (rgba.size() < size_t(width) * size_t(height) * 4)
        throw std::runtime_error("too few pixels for " + path);
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Output row y comes from input row height-1-y; with height 4, row 0 reads input row 3.
        const uint8_t* from = &rgba[size_t(height - 1 - y) * size_t(width) * 4];
        uint8_t* to = &rows[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) to[x * 3 + c] = from[x * 4 + c];
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, throw_png_error, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng cannot start");
    }
    std::vector<uint8_t> file;
    try {
        // Encoding goes into memory, and the file is opened only afterwards, so a libpng failure
        // creates no file at path.
        write_png_to_memory(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, &rows[size_t(y) * size_t(width) * 3]);
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);

    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + path);
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose is checked too, because buffered bytes may fail to reach the file only when they are
    // flushed.
    if (std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + path);
}
