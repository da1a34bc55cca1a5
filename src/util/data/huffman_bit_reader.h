#pragma once
// MSB-first reading of a Huffman payload, for the decoder's files only.
#include <cstdint>
#include <cstring>

#include "util/data/huffman_tables.h"

namespace huffman_detail {

inline uint64_t read_u64_be(const uint8_t* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

// Reads the payload [begin, end) through a 64-bit buffer. `count` bits at the top of `buffer`
// are loaded; the bits below them are zero or the payload's own following bits, so refilling may
// OR new bytes over them.
class BitReader {
public:
    // Starts reading at byte `start` of the payload.
    BitReader(const uint8_t* begin, const uint8_t* start, const uint8_t* end)
        : begin_(begin), next_(start), end_(end) {}

    // Bytes not yet loaded into the buffer.
    bool has_bytes(size_t count) const { return size_t(end_ - next_) >= count; }

    // Tops the buffer up to at least 56 bits with one 8-byte load; needs has_bytes(8).
    void refill_fast() {
        buffer_ |= read_u64_be(next_) >> count_;
        next_ += (63 - count_) >> 3;
        count_ |= 56;
    }

    // Byte by byte, stopping at the end of the payload.
    void refill() {
        while (count_ <= 56 && next_ < end_) {
            buffer_ |= uint64_t(*next_++) << (56 - count_);
            count_ += 8;
        }
    }

    uint32_t peek(unsigned bits) const { return uint32_t(buffer_ >> (64 - bits)); }

    void consume(unsigned bits) {
        buffer_ <<= bits;
        count_ -= bits;
    }

    // 0 or 1, or -1 when the payload is used up.
    int next_bit() {
        if (count_ == 0) refill();
        if (count_ == 0) return -1;
        const int bit = int(buffer_ >> 63);
        consume(1);
        return bit;
    }

    // Bits consumed since the start of the payload.
    uint64_t position() const { return uint64_t(next_ - begin_) * 8 - count_; }

private:
    const uint8_t* begin_;
    const uint8_t* next_;
    const uint8_t* end_;
    uint64_t buffer_ = 0;
    unsigned count_ = 0;
};

// Follows bits from `node` down to a leaf; false when the payload ends first. Kept out of line:
// it serves only codes longer than a table lookup and the last few bytes.
[[gnu::noinline]] inline bool walk_to_leaf(const TreeNode* nodes, int16_t node, BitReader& reader,
                                           uint8_t& symbol) {
    for (;;) {
        const int bit = reader.next_bit();
        if (bit < 0) return false;
        const TreeNode& here = nodes[node];
        const int16_t child = bit ? here.one_child : here.zero_child;
        if (child == NO_NODE) {
            symbol = bit ? here.one_symbol : here.zero_symbol;
            return true;
        }
        node = child;
    }
}

}  // namespace huffman_detail
