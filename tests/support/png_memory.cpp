/*
 * Connects libpng to byte vectors. read_png_from_memory and write_png_to_memory install callbacks
 * that find their state through libpng's I/O pointer, so the reader or vector must outlive every
 * later libpng call on that struct. throw_png_error turns libpng errors, including the reader's
 * past-the-end check, into exceptions. rgba_png_file encodes through these hooks, and
 * image_data_of walks a finished file's chunk list without decoding.
 */
#include "png_memory.h"

#include <cstring>
#include <stdexcept>

namespace {

void read_from_memory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    // Refusing a short read turns a truncated file into a libpng error instead of a copy from
    // beyond the vector.
    if (reader->at + count > reader->file->size()) png_error(png, "read past the end");
    std::memcpy(out, reader->file->data() + reader->at, count);
    reader->at += count;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Writes land directly in the vector, so there is nothing to flush.
void flush_nothing(png_structp) {}

}  // namespace

void throw_png_error(png_structp, png_const_charp message) { throw std::runtime_error(message); }

void read_png_from_memory(png_structp png, PngMemoryReader& reader) {
    png_set_read_fn(png, &reader, read_from_memory);
}

void write_png_to_memory(png_structp png, std::vector<uint8_t>& file) {
    png_set_write_fn(png, &file, write_to_memory, flush_nothing);
}

std::vector<uint8_t> image_data_of(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> data;
    // Starts after the 8-byte signature. Each chunk has a 4-byte length, a 4-byte type, the data
    // and a 4-byte CRC, hence the 12 bytes of overhead. The loop ends once fewer than 12 bytes
    // remain.
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length =
            size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            data.insert(data.end(), file.begin() + long(at + 8), file.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    return data;
}

std::vector<uint8_t> rgba_png_file(int width, int height, const std::vector<uint8_t>& bottom_row_first) {
    if (bottom_row_first.size() != size_t(width) * size_t(height) * 4)
        throw std::runtime_error("rgba_png_file: the pixels do not fill the picture");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, throw_png_error, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> file;
    try {
        write_png_to_memory(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_bytep> rows;
        // Row pointers are listed top first, so for height 3 they point at input rows 2, 1 and 0.
        // The file comes out the right way up without copying any pixels.
        for (int y = height - 1; y >= 0; --y)
            rows.push_back(const_cast<png_bytep>(&bottom_row_first[size_t(y) * size_t(width) * 4]));
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return file;
}
