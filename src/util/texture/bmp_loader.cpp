#include "util/texture/bmp_loader.h"

#include <cstdint>
#include <cstdio>

#include "util/data/data.h"
#include "util/error/error.h"
#include "util/texture/decoded_image.h"

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
// The 40-byte information header and the four bytes after it, read in one piece.
constexpr size_t INFO_BLOCK_SIZE = 44;

uint32_t u16_at(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32_at(const uint8_t* p) { return u16_at(p) | u16_at(p + 2) << 16; }
int32_t i32_at(const uint8_t* p) { return int32_t(u32_at(p)); }

// Bytes after each row. The image size field says it; where the field is 0 (allowed for
// uncompressed bitmaps) or too small, the format's rule of 4-byte rows does.
long row_padding(uint32_t image_size_field, uint32_t width, uint32_t height) {
    const int64_t row_bytes = int64_t(width) * 3;
    const int64_t from_field = height == 0 ? 0 : (int64_t(image_size_field) - row_bytes * height) / height;
    if (image_size_field == 0 || from_field < 0) return long((4 - row_bytes % 4) % 4);
    return long(from_field);
}

struct BmpHeader {
    long pixel_offset;
    int32_t width, height;
    uint32_t bit_count, compression, image_size, colours_used, colours_important;
};

bool read_header(FILE* file, BmpHeader& header) {
    uint8_t file_header[FILE_HEADER_SIZE];
    uint8_t info[INFO_BLOCK_SIZE];
    if (std::fread(file_header, sizeof file_header, 1, file) != 1) return false;
    if (std::fread(info, sizeof info, 1, file) != 1) return false;
    header.pixel_offset = long(u32_at(file_header + 10));
    header.width = i32_at(info + 4);
    header.height = i32_at(info + 8);
    header.bit_count = u16_at(info + 14);
    header.compression = u32_at(info + 16);
    header.image_size = u32_at(info + 20);
    header.colours_used = u32_at(info + 32);
    header.colours_important = u32_at(info + 36);
    return true;
}

// Fills the image from its last row up to its first, each pixel stored blue, green, red.
int read_rows(FILE* file, Image& image, long padding) {
    std::vector<uint8_t> line(size_t(image.width) * 3);
    for (uint32_t y = image.height; y-- > 0;) {
        if (std::fread(line.data(), line.size(), 1, file) != 1) return BMP_TRUNCATED;
        uint8_t* target = image.row(y);
        for (size_t i = 0; i < line.size(); i += 3, target += image.channels) {
            target[0] = line[i + 2];
            if (image.channels >= 3) {
                target[1] = line[i + 1];
                target[2] = line[i];
            }
        }
        if (std::fseek(file, padding, SEEK_CUR) != 0) return BMP_SEEK_FAILED;
    }
    return BMP_OK;
}

}  // namespace

int Image::read_bmp(FILE* file) {
    allocate(0, 0);
    BmpHeader header;
    if (!read_header(file, header)) return BMP_TRUNCATED;
    if (header.bit_count != 24 || header.compression != 0 ||
        (header.colours_used != 0 && header.colours_important != 0))
        return BMP_UNSUPPORTED;
    // Negative sizes (top-down or mirrored bitmaps) are not read.
    if (header.width < 0 || header.height < 0) return BMP_UNSUPPORTED;
    const uint32_t bmp_width = uint32_t(header.width), bmp_height = uint32_t(header.height);

    if (std::fseek(file, header.pixel_offset, SEEK_SET) != 0) return BMP_SEEK_FAILED;
    if (uint64_t(bmp_width) * bmp_height > max_pixels) return BMP_UNSUPPORTED;
    // An empty bitmap has no rows to read (and no height limit to stop a walk over its padding).
    if (bmp_width == 0 || bmp_height == 0) {
        allocate(bmp_width, bmp_height);
        return BMP_OK;
    }
    const long padding = row_padding(header.image_size, bmp_width, bmp_height);
    // A file too short for its rows ends early anyway; finding out first saves filling a large
    // picture that a few header bytes asked for.
    const int64_t row_bytes = int64_t(bmp_width) * 3;
    const int64_t last_row_end = header.pixel_offset + (row_bytes + padding) * (bmp_height - 1) + row_bytes;
    if (std::fseek(file, 0, SEEK_END) != 0) return BMP_SEEK_FAILED;
    if (std::ftell(file) < last_row_end) return BMP_TRUNCATED;
    if (std::fseek(file, header.pixel_offset, SEEK_SET) != 0) return BMP_SEEK_FAILED;

    allocate(bmp_width, bmp_height);
    const int result = read_rows(file, *this, padding);
    if (result != BMP_OK) allocate(0, 0);
    return result;
}

int Image::read_bmp(const std::string& name) {
    FILE* file = open_file(name, "rb");
    if (file == nullptr) return BMP_FILE_NOT_FOUND;
    const int result = read_bmp(file);
    std::fclose(file);
    return result;
}

bool load_bmp(DecodedImage& picture, const std::string& name) {
    Image image(3);
    if (image.read_bmp(name) != BMP_OK) return false;  // the caller's fatal report says enough
    picture.width = image.width;
    picture.height = image.height;
    picture.bpp = 32;
    picture.format = GL_RGBA;
    if (image.width == 0 || image.height == 0) {
        error_report::notice(__FILE__, __LINE__, "Invalid texture information");
        return false;
    }
    picture.imageData = image.to_rgba();
    return picture.imageData != nullptr;
}
