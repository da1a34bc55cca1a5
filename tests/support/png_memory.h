#pragma once
// PNG files held in memory, for libpng in the PNG tests and the PNG benchmark: libpng reads from
// and writes to byte vectors, its errors come out as exceptions, and the image data of a file can
// be taken apart without any decoder.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// libpng's error handler: throws std::runtime_error with libpng's message, so that no longjmp
// crosses C++ frames.
[[noreturn]] void throw_png_error(png_structp png, png_const_charp message);

// Where libpng reads a file held in memory; a read past its end is a libpng error.
struct PngMemoryReader {
    const std::vector<uint8_t>* file;
    size_t at = 0;
};
void read_png_from_memory(png_structp png, PngMemoryReader& reader);

// libpng appends what it writes to `file`.
void write_png_to_memory(png_structp png, std::vector<uint8_t>& file);

// An 8-bit RGBA PNG file of `width` x `height` pixels given bottom row first, as GL reads them
// back; the file is the right way up.
std::vector<uint8_t> rgba_png_file(int width, int height, const std::vector<uint8_t>& bottom_row_first);

// The concatenated IDAT data of a PNG file.
std::vector<uint8_t> image_data_of(const std::vector<uint8_t>& file);
