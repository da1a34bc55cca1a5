#pragma once
// Turns unfiltered PNG rows into RGBA pixels, applying the palette and the transparency keys.
#include <cstddef>
#include <cstdint>

#include "util/texture/png_format.h"

// A key that no sample can equal.
constexpr int PNG_NO_KEY = 2147483647;

class PngRgbaRow {
public:
    // `palette` holds `palette_size` RGB triples; `keys` are the three transparency keys.
    PngRgbaRow(const PngHeader& header, const uint8_t (*palette)[3], int palette_size, const int* keys);

    // Converts the first `count` pixels of `row` and writes pixel k at out + k * out_step. A palette
    // index beyond the palette writes nothing.
    void convert(const uint8_t* row, uint32_t count, uint8_t* out, size_t out_step) const;

private:
    bool is_key(int sample) const { return sample == keys_[0] || sample == keys_[1] || sample == keys_[2]; }
    void convert_indexed(const uint8_t* row, uint32_t count, uint8_t* out, size_t out_step) const;

    uint8_t colour_type_;
    uint8_t bit_depth_;
    int keys_[3];
    // Grey levels and palette entries by sample value, with `known_` false past the palette.
    uint8_t lookup_[256][4] = {};
    bool known_[256] = {};
};
