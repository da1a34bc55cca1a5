#pragma once
// Static, byte-oriented Huffman codec for the datafile body.
//
// Stream: "HUFF", symbol count n, uncompressed size, stream size (32-bit little-endian each), n
// table rows (32-bit weight, 8-bit symbol) in descending weight, then the codes MSB-first, always
// followed by the byte that would take the next bit. No code lengths are stored: the decoder
// rebuilds the encoder's tree from the table, so both must merge and sort identically.
#include <cstddef>
#include <cstdint>

#include "util/data/huffman_tables.h"

enum class HuffmanStatus {
    ok,
    truncated_header,  // shorter than the 16 header bytes
    bad_magic,         // does not start with "HUFF"
    too_many_symbols,  // more than 256 table rows
    table_past_end,    // the table runs past the end of the buffer
    payload_past_end,  // the payload ends before the output is full
    unusable_tree,     // the table makes a code longer than 64 bits
};

class HuffmanCodec {
public:
    static constexpr size_t HEADER_SIZE = 16;
    static constexpr size_t TABLE_ROW_SIZE = 5;
    static constexpr uint32_t MAX_CODE_LENGTH = 64;
    static constexpr uint8_t MAGIC[4] = {'H', 'U', 'F', 'F'};
    // Payload bits resolved per decode-table lookup (entries: huffman_decode_entry.h).
    static constexpr unsigned DECODE_TABLE_BITS = 12;

    // Room `encode` needs for `input_size` bytes. A Huffman code never averages more than 8 bits
    // per byte (a fixed 8-bit code is one of the codes it improves on), so the payload is at
    // most the input size; add the header, a full table and the final byte.
    static constexpr uint64_t max_stream_size(uint64_t input_size) {
        return HEADER_SIZE + 256 * TABLE_ROW_SIZE + input_size + 1;
    }
    // Largest input whose stream size still fits the header's 32-bit field.
    static constexpr uint64_t MAX_INPUT_SIZE = UINT32_MAX - (HEADER_SIZE + 256 * TABLE_ROW_SIZE + 1);

    // Writes the stream for input[0 .. input_size) to `output`, which holds
    // max_stream_size(input_size) bytes; input_size is at most MAX_INPUT_SIZE. Stores the
    // stream's length in `output_size` and in the header.
    void encode(uint8_t* output, uint32_t& output_size, const uint8_t* input, uint32_t input_size);

    // The stream's uncompressed-size field, for sizing the output of `decode`. 0 when the header
    // is damaged (check_header fails); decode then reports why.
    static uint32_t uncompressed_size(const uint8_t* stream, size_t stream_length);

    // Checks what can be checked before decoding: the header, the table lying within the buffer,
    // and a payload long enough to hold at least one bit per output byte.
    static HuffmanStatus check_header(const uint8_t* stream, size_t stream_length);

    // Decodes stream[0 .. stream_length) into `output`, which holds uncompressed_size(...) bytes.
    // Stores the number of bytes written in `output_size` (0 on failure). Never reads or writes
    // outside the two buffers, whatever the stream holds.
    HuffmanStatus decode(uint8_t* output, uint32_t& output_size, const uint8_t* stream, size_t stream_length);

    // The code `encode` assigned to a byte value in its last call.
    const CodeEntry& code_of(uint8_t symbol) const { return codes[symbol]; }

private:
    using DecodeEntry = uint32_t;

    void clear_tables();
    void build_tree();
    void assign_codes();
    void add_code_bit(uint8_t symbol, bool bit);
    uint32_t longest_code_length() const;
    void build_decode_table();
    HuffmanStatus decode_payload(uint8_t* output, uint32_t size, const uint8_t* payload,
                                 const uint8_t* stream_end) const;

    FrequencyEntry frequencies[256];
    TreeNode nodes[256];
    CodeEntry codes[256];
    uint32_t symbol_count = 0;
    DecodeEntry decode_table[1u << DECODE_TABLE_BITS];
};
