#include "png_memory.h"

#include <cstring>
#include <stdexcept>

namespace {

void read_from_memory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    if (reader->at + count > reader->file->size()) png_error(png, "read past the end");
    std::memcpy(out, reader->file->data() + reader->at, count);
    reader->at += count;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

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
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length =
            size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            data.insert(data.end(), file.begin() + long(at + 8), file.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    return data;
}
