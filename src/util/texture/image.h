#pragma once
// The intermediate picture of the JPEG and BMP decoders: rows top first, `channels` samples per
// pixel (red, green, blue; or one grey sample).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "util/texture/image_limits.h"

// Results of Image::read_bmp.
enum BmpResult {
    BMP_OK = 0,
    BMP_FILE_NOT_FOUND = 1,
    BMP_UNSUPPORTED = 2,  // not a 24-bit uncompressed bitmap
    BMP_SEEK_FAILED = 3,
    BMP_TRUNCATED = 4,
};

class Image {
public:
    explicit Image(int channels) : channels(channels) {}

    // Sizes the pixel rows (zero-filled); false when the size is above max_pixels.
    bool allocate(uint32_t width, uint32_t height);

    uint8_t* row(uint32_t y) { return pixels.data() + size_t(y) * width * size_t(channels); }
    const uint8_t* row(uint32_t y) const { return pixels.data() + size_t(y) * width * size_t(channels); }

    // JPEG through libjpeg (jpg_loader.cpp). The stream forms don't close the stream; on failure
    // the image is left empty and `reason`, when given, receives libjpeg's message.
    bool read_jpeg(const std::string& name);
    bool read_jpeg(FILE* file, std::string* reason = nullptr);

    // Uncompressed 24-bit BMP (bmp_loader.cpp); returns a BmpResult.
    int read_bmp(const std::string& name);
    int read_bmp(FILE* file);

    // A new C-heap block of width x height x 4 bytes, the last row first, alpha 255; null when
    // the allocation fails (or the image is empty).
    unsigned char* to_rgba() const;

    uint32_t width = 0;
    uint32_t height = 0;
    int channels;
    std::vector<uint8_t> pixels;
    // The largest picture the decoders will read into this image.
    uint64_t max_pixels = IMAGE_MAX_PIXELS;
};
