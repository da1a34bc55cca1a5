/*
 * Decodes TGA files into a DecodedImage. read_tga matches the 12-byte file header against the two
 * accepted types, then begin_image reads the size and depth and allocates the pixel block. One of
 * the two readers fills the block, swapping each pixel into red-first order. The block passes to
 * the picture only when reading succeeds; on any failure it is freed and a message box or error
 * notice is shown.
 */
#include "util/texture/tga_loader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/message_box.h"
#include "util/data/data.h"
#include "util/error/error.h"
#include "util/texture/decoded_image.h"
#include "util/texture/image.h"

namespace {

// Apart from the image type at byte 2, every byte must be zero, so files with an ID field, a
// colour map or a nonzero origin are refused.
const uint8_t UNCOMPRESSED_TEMPLATE[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t COMPRESSED_TEMPLATE[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool fail(const char* text, const char* caption = "ERROR") {
    platform::show_message_box(text, caption, MB_OK);
    return false;
}

bool fail_at(int line, const char* text) {
    error_report::notice(__FILE__, line, text);
    return false;
}

// The file stores blue, green, red (and alpha); OpenGL takes red first.
void swap_red_and_blue(unsigned char* pixel) { std::swap(pixel[0], pixel[2]); }

struct PixelBlock {
    unsigned char* bytes = nullptr;
    size_t pixel_size = 0;  // bytes per pixel
    size_t pixel_count = 0;
};

// Reads the image header into the picture and allocates the pixel block.
bool begin_image(FILE* file, DecodedImage& picture, PixelBlock& block) {
    // Six bytes: width and height as little-endian 16-bit values, then bits per pixel, then a
    // descriptor byte that is not used.
    uint8_t header[6];
    if (std::fread(header, sizeof header, 1, file) != 1) return fail("Could not read info header");
    picture.width = uint32_t(header[0]) | uint32_t(header[1]) << 8;
    picture.height = uint32_t(header[2]) | uint32_t(header[3]) << 8;
    picture.bpp = header[4];
    if (picture.width == 0 || picture.height == 0 || (picture.bpp != 24 && picture.bpp != 32))
        return fail_at(__LINE__, "Invalid texture information");
    picture.format = picture.bpp == 24 ? GL_RGB : GL_RGBA;

    block.pixel_size = picture.bpp / 8;
    block.pixel_count = size_t(picture.width) * picture.height;
    // The limit is checked before allocating; each pixel takes 3 or 4 bytes.
    if (block.pixel_count > IMAGE_MAX_PIXELS) return fail("Could not allocate memory for image");
    block.bytes = static_cast<unsigned char*>(std::malloc(block.pixel_size * block.pixel_count));
    if (block.bytes == nullptr) return fail("Could not allocate memory for image");
    return true;
}

bool read_uncompressed(FILE* file, const PixelBlock& block) {
    if (std::fread(block.bytes, block.pixel_size, block.pixel_count, file) != block.pixel_count)
        return fail("Could not read image data");
    for (size_t i = 0; i < block.pixel_count; ++i) swap_red_and_blue(block.bytes + i * block.pixel_size);
    return true;
}

bool read_run_length(FILE* file, const PixelBlock& block) {
    unsigned char pixel[4];
    size_t written = 0;
    // Every pixel is checked against the block before it is written, so a packet that runs past
    // the last pixel stops there.
    auto put = [&]() {
        if (written == block.pixel_count) return fail("Too many pixels read");
        unsigned char* target = block.bytes + written * block.pixel_size;
        std::memcpy(target, pixel, block.pixel_size);
        swap_red_and_blue(target);
        ++written;
        return true;
    };
    while (written < block.pixel_count) {
        const int packet = std::fgetc(file);
        if (packet == EOF) return fail("Could not read RLE header");
        // High bit set means a run packet: one stored pixel repeated packet-127 times, so 0x83
        // gives 4 copies and 0xFF gives 128.
        if (packet & 0x80) {
            if (std::fread(pixel, block.pixel_size, 1, file) != 1) return fail("Could not read from file");
            for (int i = 0; i < packet - 127; ++i)
                if (!put()) return false;
        } else {
            // High bit clear means a raw packet: packet+1 literal pixels follow, from 1 for 0x00
            // up to 128 for 0x7F.
            for (int i = 0; i < packet + 1; ++i) {
                if (std::fread(pixel, block.pixel_size, 1, file) != 1)
                    return fail("Could not read image data");
                if (!put()) return false;
            }
        }
    }
    return true;
}

}  // namespace

bool read_tga(FILE* file, DecodedImage& picture) {
    uint8_t header[12];
    if (std::fread(header, sizeof header, 1, file) != 1) return fail("Could not read file header");
    // At most one of the two templates can match, since they differ at the type byte.
    const bool uncompressed = std::memcmp(header, UNCOMPRESSED_TEMPLATE, sizeof header) == 0;
    const bool compressed = std::memcmp(header, COMPRESSED_TEMPLATE, sizeof header) == 0;
    if (!uncompressed && !compressed) return fail("TGA file be type 2 or type 10 ", "Invalid Image");

    PixelBlock block;
    if (!begin_image(file, picture, block)) return false;
    const bool read = uncompressed ? read_uncompressed(file, block) : read_run_length(file, block);
    if (!read) {
        std::free(block.bytes);
        return false;
    }
    // Ownership of the malloc'd block passes to the picture. Fields other than imageData may
    // already be set even when reading fails.
    picture.imageData = block.bytes;
    return true;
}

bool load_tga(DecodedImage& picture, const std::string& name) {
    FILE* file = open_file(name, "rb");
    if (file == nullptr) return fail("Could not open texture file");
    const bool decoded = read_tga(file, picture);
    // The file is closed whether or not decoding succeeded.
    std::fclose(file);
    return decoded;
}
