/*
 * Converts each unfiltered row into RGBA pixels written at a chosen stride, so one routine serves
 * plain rows and Adam7 passes alike. Grey and palette samples go through a 256-entry table built
 * once in the constructor, taking alpha from the transparency keys. RGB, grey-alpha and RGBA
 * samples are copied straight across; RGB gets its alpha by comparing each pixel with the keys.
 */
#include "util/texture/png_rgba_row.h"

#include <cstring>

PngRgbaRow::PngRgbaRow(const PngHeader& header, const uint8_t (*palette)[3], int palette_size,
                       const int* keys)
    : colour_type_(header.colour_type), bit_depth_(header.bit_depth), keys_{keys[0], keys[1], keys[2]} {
    if (colour_type_ == PNG_GREY) {
        // A 1-bit sample is black or white; the keys compare with the sample itself.
        const int levels = bit_depth_ == 1 ? 2 : 256;
        for (int sample = 0; sample < levels; ++sample) {
            // 1-bit samples map 0 to black and 1 to 255, white.
            const uint8_t grey = uint8_t(bit_depth_ == 1 ? sample * 255 : sample);
            const uint8_t pixel[4] = {grey, grey, grey, uint8_t(is_key(sample) ? 0 : 255)};
            std::memcpy(lookup_[sample], pixel, 4);
            known_[sample] = true;
        }
    } else if (colour_type_ == PNG_PALETTE) {
        // Entries past palette_size stay unknown, so their indices write nothing and the output
        // pixel keeps what it already held.
        for (int index = 0; index < palette_size && index < 256; ++index) {
            const uint8_t pixel[4] = {palette[index][0], palette[index][1], palette[index][2],
                                      uint8_t(is_key(index) ? 0 : 255)};
            std::memcpy(lookup_[index], pixel, 4);
            known_[index] = true;
        }
    }
}

void PngRgbaRow::convert_indexed(const uint8_t* row, uint32_t count, uint8_t* out, size_t out_step) const {
    // Samples of 1 and 4 bits are packed from the most significant end of each byte.
    const unsigned depth = bit_depth_;
    // With depth 4, pixel 2 is the high nibble of byte 1 (shift 8 - 4 - 0 = 4) and pixel 3 its low
    // nibble (shift 0).
    const unsigned mask = (1u << depth) - 1;
    for (uint32_t k = 0; k < count; ++k, out += out_step) {
        unsigned value;
        if (depth == 8) {
            value = row[k];
        } else {
            const size_t bit = size_t(k) * depth;
            value = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
        }
        if (known_[value]) std::memcpy(out, lookup_[value], 4);
    }
}

void PngRgbaRow::convert(const uint8_t* row, uint32_t count, uint8_t* out, size_t out_step) const {
    switch (colour_type_) {
    case PNG_GREY:
    case PNG_PALETTE:
        convert_indexed(row, count, out, out_step);
        break;
    case PNG_RGB:
        if (bit_depth_ == 8) {
            for (uint32_t k = 0; k < count; ++k, row += 3, out += out_step) {
                const bool key = row[0] == keys_[0] && row[1] == keys_[1] && row[2] == keys_[2];
                out[0] = row[0];
                out[1] = row[1];
                out[2] = row[2];
                out[3] = key ? 0 : 255;
            }
        } else {
            // The high byte of each 16-bit sample; the keys compare with the whole sample.
            for (uint32_t k = 0; k < count; ++k, row += 6, out += out_step) {
                const bool key = (row[0] << 8 | row[1]) == keys_[0] && (row[2] << 8 | row[3]) == keys_[1] &&
                                 (row[4] << 8 | row[5]) == keys_[2];
                out[0] = row[0];
                out[1] = row[2];
                out[2] = row[4];
                out[3] = key ? 0 : 255;
            }
        }
        break;
    case PNG_GREY_ALPHA:
        for (uint32_t k = 0; k < count; ++k, row += 2, out += out_step) {
            // Grey-alpha keeps its own alpha; the keys are not consulted.
            out[0] = out[1] = out[2] = row[0];
            out[3] = row[1];
        }
        break;
    case PNG_RGBA:
        // A plain row is contiguous in the picture, so it is copied in one piece.
        if (out_step == 4) {
            std::memcpy(out, row, size_t(count) * 4);
        } else {
            for (uint32_t k = 0; k < count; ++k, row += 4, out += out_step) std::memcpy(out, row, 4);
        }
        break;
    // An unknown colour type writes nothing.
    default:
        break;
    }
}
