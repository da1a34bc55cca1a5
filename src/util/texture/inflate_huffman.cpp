#include "util/texture/inflate_huffman.h"

#include <cstring>

bool InflateHuffman::build(const uint8_t* lengths, int symbol_count, bool allow_single) {
    std::memset(count_, 0, sizeof count_);
    for (int symbol = 0; symbol < symbol_count; ++symbol) ++count_[lengths[symbol]];
    count_[0] = 0;

    int left = 1;  // codes still free at the current length
    for (unsigned length = 1; length <= MAX_BITS; ++length) {
        left = left * 2 - count_[length];
        if (left < 0) return false;
    }
    if (left > 0) {
        int used = 0;
        for (unsigned length = 1; length <= MAX_BITS; ++length) used += count_[length];
        const bool single = used == 1 && count_[1] == 1;
        if (used != 0 && !(single && allow_single)) return false;
    }

    uint16_t offset[MAX_BITS + 2];
    offset[1] = 0;
    for (unsigned length = 1; length <= MAX_BITS; ++length)
        offset[length + 1] = offset[length] + count_[length];
    for (int symbol = 0; symbol < symbol_count; ++symbol)
        if (lengths[symbol] != 0) sorted_[offset[lengths[symbol]]++] = uint16_t(symbol);

    // Canonical codes are assigned in symbol order within each length; the stream holds them
    // most significant bit first, so the table is indexed by the reversed code.
    std::memset(fast_, 0, sizeof fast_);
    uint32_t next_code[MAX_BITS + 1];
    uint32_t code = 0;
    for (unsigned length = 1; length <= MAX_BITS; ++length) {
        code = (code + count_[length - 1]) << 1;
        next_code[length] = code;
    }
    for (int symbol = 0; symbol < symbol_count; ++symbol) {
        const unsigned length = lengths[symbol];
        if (length == 0) continue;
        const uint32_t symbol_code = next_code[length]++;
        if (length > FAST_BITS) continue;
        uint32_t reversed = 0;
        for (unsigned bit = 0; bit < length; ++bit)
            reversed |= ((symbol_code >> bit) & 1) << (length - 1 - bit);
        for (uint32_t index = reversed; index < (1u << FAST_BITS); index += 1u << length)
            fast_[index] = uint16_t(symbol << 4 | length);
    }
    return true;
}

// Walks the canonical code one bit at a time; only codes longer than FAST_BITS (or none) get here.
int InflateHuffman::decode_long(InflateBits& bits) const {
    const uint64_t buffered = bits.buffered();
    int code = 0, first = 0, index = 0;
    for (unsigned length = 1; length <= MAX_BITS; ++length) {
        code |= int((buffered >> (length - 1)) & 1);
        const int count = count_[length];
        if (code - first < count) {
            bits.drop(length);
            return sorted_[index + code - first];
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}
