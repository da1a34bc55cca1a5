#pragma once
// Layout of a decode-table entry: what the next DECODE_TABLE_BITS payload bits hold, packed in
// 32 bits so that the table stays small in the first-level cache.
//   bits 0-5   payload bits the whole codes below take (usable as a shift count as it stands)
//   bits 6-7   number of whole codes, 0 to 3
//   bits 8-31  their bytes, first code lowest; with no whole code (a code longer than the
//              lookup), bits 8-23 hold the tree node that the lookup's bits lead to instead.
#include <cstdint>

namespace huffman_detail {

constexpr uint32_t SYMBOLS_PER_ENTRY = 3;

constexpr uint32_t make_entry(uint32_t bits, uint32_t count, uint32_t symbols) {
    return bits | count << 6 | symbols << 8;
}
constexpr uint32_t make_long_entry(int16_t node) { return uint32_t(uint16_t(node)) << 8; }

constexpr uint32_t entry_bits(uint32_t entry) { return entry & 63; }
constexpr uint32_t entry_count(uint32_t entry) { return (entry >> 6) & 3; }
constexpr int16_t entry_node(uint32_t entry) { return int16_t(entry >> 8); }
constexpr uint32_t entry_first_symbol(uint32_t entry) { return (entry >> 8) & 0xFF; }

// The entry's bytes in output order (first code first), for one 4-byte store.
inline uint32_t entry_symbols(uint32_t entry) {
    uint32_t symbols = entry >> 8;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    symbols = __builtin_bswap32(symbols);
#endif
    return symbols;
}

}  // namespace huffman_detail
