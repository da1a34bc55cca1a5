/*
 * Turns the inflated, filtered scan lines into an RGBA picture as they stream in. begin_image
 * checks the layout, allocates the zeroed picture and two row buffers, and builds the row
 * converter. put_bytes cuts the stream into one filter byte plus row_bytes_ of data per row.
 * finish_row unfilters each row against the one before it, converts it into the picture and steps
 * through the rows and Adam7 passes. end_image keeps the picture only when start_pass has run past
 * the last pass without a failure.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "util/texture/png_loader.h"
#include "util/texture/png_unfilter.h"

namespace {

const PngPass& pass_grid(bool interlaced, int pass) {
    return interlaced ? PNG_ADAM7_PASSES[pass - 1] : PNG_SINGLE_PASS;
}

}  // namespace

RawPngDecoder::~RawPngDecoder() { release_buffers(); }

void RawPngDecoder::release_buffers() {
    // A picture already handed out by release_pixels is not freed here.
    if (owns_rgba_) std::free(rgba_);
    rgba_ = nullptr;
    owns_rgba_ = false;
    std::vector<uint8_t>().swap(current_);
    std::vector<uint8_t>().swap(previous_);
    to_rgba_.reset();
}

int RawPngDecoder::begin_image() {
    release_buffers();
    complete_ = failed_ = false;
    if (!png_layout_supported(header.colour_type, header.bit_depth) || header.compression_method != 0 ||
        header.filter_method != 0 || header.interlace_method > 1)
        return 0;
    // PNG sizes are 1 to 2^31 - 1; within that, width * height * 4 fits in 64 bits.
    if (header.width == 0 || header.height == 0 || header.width > 0x7fffffffu || header.height > 0x7fffffffu)
        return 0;
    const uint64_t rgba_size = uint64_t(header.width) * header.height * 4;
    if (rgba_size > SIZE_MAX) return 0;

    bits_per_pixel_ = png_channels(header.colour_type) * header.bit_depth;
    // Filtering looks one whole pixel to the left, or one byte for sub-byte pixels: 16-bit RGB
    // gives 48 bits and 6 bytes, while 4-bit palette gives 1.
    filter_bytes_ = bits_per_pixel_ >= 8 ? bits_per_pixel_ / 8 : 1;
    const uint64_t widest_row = png_row_bytes(header.width, bits_per_pixel_);
    rgba_ = static_cast<uint8_t*>(std::calloc(size_t(rgba_size), 1));
    if (rgba_ == nullptr) return 0;
    owns_rgba_ = true;
    // Both buffers are sized for the full width, so every Adam7 pass reuses them.
    current_.assign(filter_bytes_ + widest_row, 0);
    previous_.assign(filter_bytes_ + widest_row, 0);
    to_rgba_ = std::make_unique<PngRgbaRow>(header, palette, palette_size, keys);

    pass_ = 1;
    start_pass();
    return 1;
}

// Moves on to the first pass, from pass_ on, that has pixels; an empty pass has no rows in the
// data at all.
void RawPngDecoder::start_pass() {
    const bool interlaced = header.interlace_method == 1;
    const int last_pass = interlaced ? 7 : 1;
    // For a 1x1 image with Adam7 only pass 1 has pixels; pass 2 starts at x = 4, so its width is 0
    // and it is skipped.
    for (; pass_ <= last_pass; ++pass_) {
        const PngPass& grid = pass_grid(interlaced, pass_);
        pass_width_ = png_pass_extent(header.width, grid.x0, grid.dx);
        pass_height_ = png_pass_extent(header.height, grid.y0, grid.dy);
        if (pass_width_ != 0 && pass_height_ != 0) break;
    }
    if (pass_ > last_pass) {
        complete_ = true;
        return;
    }
    row_bytes_ = size_t(png_row_bytes(pass_width_, bits_per_pixel_));
    // Each pass filters its first row against a row of zeroes.
    std::fill(previous_.begin(), previous_.end(), 0);
    line_ = 0;
    position_ = -1;
}

void RawPngDecoder::finish_row() {
    uint8_t* row = current_.data() + filter_bytes_;
    if (!png_unfilter_row(filter_, row, previous_.data() + filter_bytes_, row_bytes_, filter_bytes_)) {
        failed_ = true;
        return;
    }
    const PngPass& grid = pass_grid(header.interlace_method == 1, pass_);
    const size_t y = grid.y0 + size_t(line_) * grid.dy;
    uint8_t* out = rgba_ + (y * header.width + grid.x0) * 4;
    to_rgba_->convert(row, pass_width_, out, size_t(grid.dx) * 4);

    // The finished row becomes the previous row for the next one, and the old previous buffer is
    // filled next.
    current_.swap(previous_);
    position_ = -1;
    if (++line_ == pass_height_) {
        ++pass_;
        start_pass();
    }
}

int RawPngDecoder::put_bytes(const uint8_t* bytes, size_t count) {
    if (rgba_ == nullptr || failed_ || complete_) return 0;
    while (count != 0) {
        if (position_ < 0) {
            filter_ = *bytes++;
            --count;
            if (filter_ > PNG_FILTER_PAETH) {
                failed_ = true;
                return 0;
            }
            position_ = 0;
        }
        // A row may be split across calls; position_ keeps where it stopped.
        const size_t wanted = row_bytes_ - size_t(position_);
        const size_t taken = count < wanted ? count : wanted;
        std::memcpy(current_.data() + filter_bytes_ + position_, bytes, taken);
        bytes += taken;
        count -= taken;
        position_ += long(taken);
        if (size_t(position_) == row_bytes_) {
            finish_row();
            // Bytes after the last row are refused, which stops the inflate.
            if (failed_ || complete_) return 0;
        }
    }
    return 1;
}

int RawPngDecoder::put_byte(uint8_t byte) { return put_bytes(&byte, 1); }

// A picture whose rows did not all arrive is dropped, so a failed decode never offers one.
int RawPngDecoder::end_image() {
    if (rgba_ != nullptr && complete_ && !failed_) return 1;
    release_buffers();
    return 0;
}

void RawPngDecoder::flip_vertically() {
    if (rgba_ == nullptr) return;
    const size_t row = size_t(header.width) * 4;
    std::vector<uint8_t> spare(row);
    for (size_t top = 0, bottom = header.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), rgba_ + top * row, row);
        std::memcpy(rgba_ + top * row, rgba_ + bottom * row, row);
        std::memcpy(rgba_ + bottom * row, spare.data(), row);
    }
}

uint8_t* RawPngDecoder::release_pixels() {
    uint8_t* pixels = rgba_;
    // The decoder stops owning the picture, so release_buffers no longer frees it.
    owns_rgba_ = false;
    rgba_ = nullptr;
    return pixels;
}
