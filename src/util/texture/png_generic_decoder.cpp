/*
 * Reads a PNG held in memory. It checks the signature, then walks the chunks into the header,
 * palette, keys and gamma while joining every IDAT. Before anything is allocated, it refuses
 * images the data could never fill or that are past IMAGE_MAX_PIXELS. Only then does begin_image
 * run; if it accepts, the joined data is inflated as one zlib stream whose output reaches the
 * hooks through put_bytes, and end_image gives the verdict.
 */
#include <cstring>

#include "util/texture/inflate.h"
#include "util/texture/png_loader.h"

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t big_endian_32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
int big_endian_16(const uint8_t* p) { return p[0] << 8 | p[1]; }

// Passes the inflated bytes on to the decoder's hooks and notes whether they asked to stop.
class HookSink : public InflateSink {
public:
    explicit HookSink(GenericPngDecoder& decoder) : decoder_(decoder) {}
    // A hook that returns anything but 1 ends the inflate; stopped tells that apart from damaged
    // data.
    bool take(const uint8_t* bytes, size_t count) override {
        stopped = decoder_.put_bytes(bytes, count) != 1;
        return !stopped;
    }
    bool stopped = false;

private:
    GenericPngDecoder& decoder_;
};

}  // namespace

int GenericPngDecoder::begin_image() { return 1; }
int GenericPngDecoder::put_byte(uint8_t) { return 1; }
int GenericPngDecoder::end_image() { return 1; }

int GenericPngDecoder::put_bytes(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (put_byte(bytes[i]) != 1) return 0;
    return 1;
}

void GenericPngDecoder::read_transparency(const uint8_t* data, size_t length) {
    // A chunk shorter than its colour type needs leaves the keys as they were; for other colour
    // types tRNS is ignored.
    if (header.colour_type == PNG_GREY && length >= 2) {
        keys[0] = big_endian_16(data);
    } else if (header.colour_type == PNG_RGB && length >= 6) {
        for (int i = 0; i < 3; ++i) keys[i] = big_endian_16(data + 2 * i);
    } else if (header.colour_type == PNG_PALETTE) {
        for (size_t i = 0; i < 3 && i < length; ++i) keys[i] = data[i];
    }
}

// Chunks until IEND or one that is not wholly there (its CRC included; CRCs are not checked).
// False for a malformed palette.
bool GenericPngDecoder::read_chunks(const uint8_t* bytes, size_t size, std::vector<uint8_t>& image_data) {
    size_t at = sizeof SIGNATURE;
    while (size - at >= 8) {
        const size_t length = big_endian_32(bytes + at);
        const uint8_t* type = bytes + at + 4;
        const uint8_t* data = bytes + at + 8;
        // Both tests subtract from the bytes left rather than add to at, so no length can wrap the
        // sum. With 20 bytes after the 8-byte head, a length of 17 leaves 3 bytes, too few for the
        // CRC, and the walk ends.
        if (length > size - at - 8 || size - at - 8 - length < 4) break;
        at += 8 + length + 4;

        if (std::memcmp(type, "IHDR", 4) == 0) {
            // IHDR needs all 13 bytes; a shorter one leaves the header as it was.
            if (length > 12) {
                header.width = big_endian_32(data);
                header.height = big_endian_32(data + 4);
                header.bit_depth = data[8];
                header.colour_type = data[9];
                header.compression_method = data[10];
                header.filter_method = data[11];
                header.interlace_method = data[12];
            }
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length / 3 > 256) return false;
            palette_size = int(length / 3);
            std::memcpy(palette, data, length);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // IDAT chunks are joined in file order, as together they make one zlib stream.
            image_data.insert(image_data.end(), data, data + length);
        } else if (std::memcmp(type, "gAMA", 4) == 0) {
            if (length >= 4) gamma = int(big_endian_32(data));
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            read_transparency(data, length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    return true;
}

int GenericPngDecoder::decode_bytes(const uint8_t* bytes, size_t size) {
    // Every field is reset, so a decoder used again carries nothing over from the last file.
    header = PngHeader();
    palette_size = 0;
    keys[0] = keys[1] = keys[2] = PNG_NO_KEY;
    gamma = 100000;
    too_large = false;
    if (size < sizeof SIGNATURE || std::memcmp(bytes, SIGNATURE, sizeof SIGNATURE) != 0) return -1;
    std::vector<uint8_t> image_data;
    image_data.reserve(size);
    if (!read_chunks(bytes, size, image_data)) return -1;
    // Rows that the data could never fill need not be allocated to find that out.
    if (!png_image_data_could_fill(header, image_data.size())) return -1;
    // Data that could fill it may still ask for gigabytes: a compressed megabyte fills one.
    if (uint64_t(header.width) * header.height > IMAGE_MAX_PIXELS) {
        too_large = true;
        return -1;
    }

    if (begin_image() != 1) {
        end_image();
        // A refused begin_image is not a failed read: the result is 1 and nothing is inflated.
        return 1;
    }
    HookSink sink(*this);
    const InflateStatus status = inflate_zlib(image_data.data(), image_data.size(), sink);
    // A hook's stop is not damage; a stream that fails or ends short is, unless a hook stopped it
    // first.
    const bool damaged = !sink.stopped && status != InflateStatus::finished;
    const bool complete = end_image() == 1;
    return damaged || !complete ? -1 : 1;
}
