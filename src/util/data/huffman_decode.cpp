// Decoding: header checks, the tree rebuilt from the stored table, and the lookup table that
// decode_payload (huffman_payload.cpp) reads the payload with.
#include <algorithm>
#include <cstring>

#include "util/data/huffman.h"
#include "util/data/huffman_decode_entry.h"
#include "util/data/little_endian.h"

using namespace huffman_detail;

HuffmanStatus HuffmanCodec::check_header(const uint8_t* stream, size_t stream_length) {
    if (stream_length < HEADER_SIZE) return HuffmanStatus::truncated_header;
    if (std::memcmp(stream, MAGIC, sizeof MAGIC) != 0) return HuffmanStatus::bad_magic;
    const uint32_t count = read_u32_le(stream + 4);
    if (count > 256) return HuffmanStatus::too_many_symbols;
    const size_t table_end = HEADER_SIZE + size_t(count) * TABLE_ROW_SIZE;
    if (table_end > stream_length) return HuffmanStatus::table_past_end;
    // Every code is at least one bit, so this bounds the output (and what a caller allocates for
    // it) by the stream length.
    const uint64_t payload_bits = uint64_t(stream_length - table_end) * 8;
    const uint32_t size = read_u32_le(stream + 8);
    if (count == 0 ? size != 0 : size > payload_bits) return HuffmanStatus::payload_past_end;
    return HuffmanStatus::ok;
}

uint32_t HuffmanCodec::uncompressed_size(const uint8_t* stream, size_t stream_length) {
    if (check_header(stream, stream_length) != HuffmanStatus::ok) return 0;
    return read_u32_le(stream + 8);
}

namespace {

constexpr unsigned TABLE_BITS = HuffmanCodec::DECODE_TABLE_BITS;
constexpr uint32_t TABLE_SIZE = 1u << TABLE_BITS;

// Fills `first` with the first code of every index: each leaf within TABLE_BITS of the root
// covers the indices that start with its code; a subtree deeper than that leaves, at the index
// of its path, the node that continues it.
void fill_first_codes(const TreeNode* nodes, int16_t node, uint32_t path, unsigned depth, uint32_t* first) {
    for (uint32_t bit = 0; bit < 2; ++bit) {
        const TreeNode& here = nodes[node];
        const int16_t child = bit ? here.one_child : here.zero_child;
        const uint32_t child_path = path << 1 | bit;
        const unsigned length = depth + 1;
        if (child == NO_NODE) {
            const uint8_t symbol = bit ? here.one_symbol : here.zero_symbol;
            const uint32_t span = 1u << (TABLE_BITS - length);
            std::fill_n(first + child_path * span, span, make_entry(length, 1, symbol));
        } else if (length == TABLE_BITS) {
            first[child_path] = make_long_entry(child);
        } else {
            fill_first_codes(nodes, child, child_path, length, first);
        }
    }
}

}  // namespace

// Each entry: the first code of its index, then as many following codes (up to three in all)
// as end within the index's bits. The codes that follow are looked up in the first-code table
// at the index shifted past the codes taken; the zeros shifted in don't matter as long as the
// code found ends before them.
void HuffmanCodec::build_decode_table() {
    uint32_t first[TABLE_SIZE];
    fill_first_codes(nodes, 0, 0, 0, first);
    for (uint32_t index = 0; index < TABLE_SIZE; ++index) {
        uint32_t entry = first[index];
        if (entry_count(entry) == 0) {
            decode_table[index] = entry;
            continue;
        }
        uint32_t used = entry_bits(entry), count = 1, symbols = entry_first_symbol(entry);
        while (count < SYMBOLS_PER_ENTRY) {
            const uint32_t next = first[(index << used) & (TABLE_SIZE - 1)];
            if (entry_count(next) == 0 || used + entry_bits(next) > TABLE_BITS) break;
            symbols |= entry_first_symbol(next) << (8 * count);
            used += entry_bits(next);
            ++count;
        }
        decode_table[index] = make_entry(used, count, symbols);
    }
}

HuffmanStatus HuffmanCodec::decode(uint8_t* output, uint32_t& output_size, const uint8_t* stream,
                                   size_t stream_length) {
    output_size = 0;
    const HuffmanStatus header = check_header(stream, stream_length);
    if (header != HuffmanStatus::ok) return header;

    clear_tables();
    symbol_count = read_u32_le(stream + 4);
    const uint32_t size = read_u32_le(stream + 8);
    const uint8_t* row = stream + HEADER_SIZE;
    for (uint32_t i = 0; i < symbol_count; ++i, row += TABLE_ROW_SIZE) {
        frequencies[i].weight = read_u32_le(row);
        frequencies[i].symbol = row[4];
    }
    const uint8_t* const payload = row;

    if (symbol_count == 1) {
        // One 0 bit per byte; check_header has made sure the payload holds them.
        if (size != 0) std::memset(output, frequencies[0].symbol, size);
    } else if (symbol_count > 1) {
        build_tree();
        if (longest_code_length() > MAX_CODE_LENGTH) return HuffmanStatus::unusable_tree;
        build_decode_table();
        const HuffmanStatus status = decode_payload(output, size, payload, stream + stream_length);
        if (status != HuffmanStatus::ok) return status;
    }
    output_size = size;
    return HuffmanStatus::ok;
}
