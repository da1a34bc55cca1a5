#pragma once
// A canonical deflate Huffman code: a lookup table for codes of up to FAST_BITS bits, and the
// canonical counts for the rare longer ones.
#include <cstdint>

#include "util/texture/inflate_bits.h"

class InflateHuffman {
public:
    static constexpr unsigned FAST_BITS = 10;
    static constexpr unsigned MAX_BITS = 15;
    static constexpr int MAX_SYMBOLS = 288;

    // Builds the code from one length (0 to 15, 0 = unused) per symbol. False for a set of lengths
    // that is over-subscribed, or incomplete where deflate does not allow it: only a code of one
    // symbol (length 1) may leave room, and only when `allow_single` is set; a code with no
    // symbols at all builds, and any symbol decoded through it is an error.
    bool build(const uint8_t* lengths, int symbol_count, bool allow_single);

    // The next symbol, or -1 for a bit pattern that is no code. Needs 15 buffered bits.
    int decode(InflateBits& bits) const {
        const uint16_t entry = fast_[bits.peek(FAST_BITS)];
        if (entry != 0) {
            bits.drop(entry & 15);
            return entry >> 4;
        }
        return decode_long(bits);
    }

private:
    int decode_long(InflateBits& bits) const;

    uint16_t fast_[1 << FAST_BITS];  // symbol << 4 | length; 0: a longer code or none
    uint16_t count_[MAX_BITS + 1];   // codes of each length
    uint16_t sorted_[MAX_SYMBOLS];   // symbols by length, then value
};
