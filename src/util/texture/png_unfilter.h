#pragma once
// Reverses the PNG row filters in place.
#include <cstddef>
#include <cstdint>

constexpr uint8_t PNG_FILTER_NONE = 0;
constexpr uint8_t PNG_FILTER_SUB = 1;
constexpr uint8_t PNG_FILTER_UP = 2;
constexpr uint8_t PNG_FILTER_AVERAGE = 3;
constexpr uint8_t PNG_FILTER_PAETH = 4;

// `row` and `previous` each point `bytes_per_pixel` bytes into a buffer whose leading bytes are
// zero, so the first pixel reads a zero left neighbour without a branch; `previous` is all zero
// on the first row of an image or pass. Returns false for an unknown filter type.
bool png_unfilter_row(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length,
                      unsigned bytes_per_pixel);
