/*
 * Undoes one PNG filter over a row of bytes in place. png_unfilter_row checks the filter type and
 * the pixel width, then dispatches to a template built for each supported width. Its loops add
 * back the predictor that the encoder subtracted, and each sum wraps modulo 256.
 */
#include "util/texture/png_unfilter.h"

#include <cstdlib>

namespace {

// Picks whichever of left a, upper b or upper-left c lies nearest the estimate a+b-c, with ties
// going to a and then to b; pa, pb and pc are the distances with that estimate expanded. For a=10,
// b=20 and c=15 the estimate is 15, so pa=5, pb=5, pc=0 and c wins.
inline uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// The pixel width as a constant lets the compiler keep the neighbours in registers.
template <unsigned BPP>
void unfilter(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length) {
    // The neighbours one pixel to the left; the zero lead bytes make them valid for the first pixel.
    const uint8_t* left = row - BPP;
    const uint8_t* upper_left = previous - BPP;
    switch (filter) {
    case PNG_FILTER_SUB:
        for (size_t i = 0; i < length; ++i) row[i] = uint8_t(row[i] + left[i]);
        break;
    case PNG_FILTER_UP:
        for (size_t i = 0; i < length; ++i) row[i] = uint8_t(row[i] + previous[i]);
        break;
    case PNG_FILTER_AVERAGE:
        // The sum is taken in int, so 200 and 100 average to 150 instead of overflowing a byte.
        for (size_t i = 0; i < length; ++i) row[i] = uint8_t(row[i] + ((left[i] + previous[i]) >> 1));
        break;
    case PNG_FILTER_PAETH:
        for (size_t i = 0; i < length; ++i)
            row[i] = uint8_t(row[i] + paeth(left[i], previous[i], upper_left[i]));
        break;
    default:
        break;
    }
}

}  // namespace

bool png_unfilter_row(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length,
                      unsigned bytes_per_pixel) {
    if (filter > PNG_FILTER_PAETH) return false;
    // Type 0 leaves the row untouched, and it returns true before the pixel width is checked.
    if (filter == PNG_FILTER_NONE) return true;
    switch (bytes_per_pixel) {
    case 1:
        unfilter<1>(filter, row, previous, length);
        break;
    case 2:
        unfilter<2>(filter, row, previous, length);
        break;
    case 3:
        unfilter<3>(filter, row, previous, length);
        break;
    case 4:
        unfilter<4>(filter, row, previous, length);
        break;
    case 6:
        unfilter<6>(filter, row, previous, length);
        break;
    case 8:
        unfilter<8>(filter, row, previous, length);
        break;
    default:
        return false;
    }
    return true;
}
