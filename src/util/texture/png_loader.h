#pragma once
// The PNG decoder: a chunk reader with hooks that receive the inflated, still filtered image
// bytes (GenericPngDecoder), and the decoder that turns them into an RGBA picture
// (RawPngDecoder). load_png (decoded_image.h) hands that picture over as a DecodedImage.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/texture/image_limits.h"
#include "util/texture/png_format.h"
#include "util/texture/png_rgba_row.h"

class GenericPngDecoder {
public:
    GenericPngDecoder() = default;
    GenericPngDecoder(const GenericPngDecoder&) = delete;
    GenericPngDecoder& operator=(const GenericPngDecoder&) = delete;
    virtual ~GenericPngDecoder() = default;

    // Called once the chunks are read; anything but 1 skips the image data.
    virtual int begin_image();
    // Takes the next inflated byte; anything but 1 stops the inflate.
    virtual int put_byte(uint8_t byte);
    // Called last, also after a refused begin_image; anything but 1 after an accepted begin_image
    // means the image data was incomplete or wrong.
    virtual int end_image();
    // Many inflated bytes at once: the same as put_byte on each in turn while it returns 1.
    virtual int put_bytes(const uint8_t* bytes, size_t count);

    // Reads the file through the datafile. 1 when it was read; -1 when it can't be opened, is no
    // PNG, has a malformed chunk, or its accepted image data turned out corrupt or short.
    int decode_file(const std::string& name);
    // The same on a PNG file held in memory.
    int decode_bytes(const uint8_t* bytes, size_t size);

    PngHeader header;
    int palette_size = 0;
    uint8_t palette[256][3] = {};
    // tRNS values: the grey sample, the red, green and blue samples, or up to three palette bytes.
    int keys[3] = {PNG_NO_KEY, PNG_NO_KEY, PNG_NO_KEY};
    // gAMA, kept but not applied.
    int gamma = 100000;
    // The last decode was refused for a size past IMAGE_MAX_PIXELS, before anything was allocated.
    bool too_large = false;

private:
    bool read_chunks(const uint8_t* bytes, size_t size, std::vector<uint8_t>& image_data);
    void read_transparency(const uint8_t* data, size_t length);
};

class RawPngDecoder : public GenericPngDecoder {
public:
    RawPngDecoder() = default;
    ~RawPngDecoder() override;

    // Accepts grey 1 and 8, RGB 8 and 16, palette 4 and 8, grey-alpha 8 and RGBA 8, plain or
    // Adam7, and prepares a zeroed RGBA picture; 0 for anything else.
    int begin_image() override;
    int put_byte(uint8_t byte) override;
    // 0 once the last row is complete, or at an unknown filter type.
    int put_bytes(const uint8_t* bytes, size_t count) override;
    // 1 when every row of the image arrived; otherwise the picture is released.
    int end_image() override;

    // Swaps row i with row height - 1 - i, so the bottom row comes first.
    void flip_vertically();

    // The picture, width * height * 4 bytes, top row first until flipped; null when none was
    // prepared, when its image data was incomplete or wrong, or once it was released.
    const uint8_t* pixels() const { return rgba_; }
    // Hands the picture over (release it with free); the decoder keeps no claim on it.
    uint8_t* release_pixels();

private:
    void start_pass();
    void finish_row();
    void release_buffers();

    uint8_t* rgba_ = nullptr;
    bool owns_rgba_ = false;
    // Current and previous row, each after `filter_bytes_` zero bytes that stand in for the
    // neighbours left of the first pixel.
    std::vector<uint8_t> current_, previous_;
    unsigned filter_bytes_ = 1;
    unsigned bits_per_pixel_ = 0;
    std::unique_ptr<PngRgbaRow> to_rgba_;

    long position_ = -1;  // in the current row; -1 while its filter type is next
    uint32_t line_ = 0;   // row within the current pass
    uint8_t filter_ = 0;
    int pass_ = 1;  // 1 to 7 with Adam7; 1 without
    bool complete_ = false;
    bool failed_ = false;
    // Extent of the current pass.
    uint32_t pass_width_ = 0, pass_height_ = 0;
    size_t row_bytes_ = 0;
};
