#include <cstring>

#include "util/data/frequency_sort.h"
#include "util/data/huffman.h"
#include "util/data/little_endian.h"

namespace {

// Collects codes MSB-first into whole bytes.
class BitWriter {
public:
    explicit BitWriter(uint8_t* output) : next_(output) {}

    // At most 7 bits wait in `pending_` between calls and a code is below 64 bits, so nothing
    // still unwritten is shifted out.
    void put(uint64_t bits, uint32_t length) {
        pending_ = (pending_ << length) | bits;
        pending_count_ += length;
        while (pending_count_ >= 8) {
            pending_count_ -= 8;
            *next_++ = uint8_t(pending_ >> pending_count_);
        }
    }

    // The byte that would take the next bit: the leftover bits at its top, or 0 when there are
    // none. Returns the end of the stream.
    uint8_t* finish() {
        *next_++ = uint8_t(pending_ << (8 - pending_count_));
        return next_;
    }

private:
    uint8_t* next_;
    uint64_t pending_ = 0;
    uint32_t pending_count_ = 0;
};

}  // namespace

void HuffmanCodec::encode(uint8_t* output, uint32_t& output_size, const uint8_t* input, uint32_t input_size) {
    clear_tables();
    for (int i = 0; i < 256; ++i) frequencies[i].symbol = uint8_t(i);
    for (uint32_t i = 0; i < input_size; ++i) ++frequencies[input[i]].weight;
    symbol_count = 0;
    for (const FrequencyEntry& row : frequencies)
        if (row.weight != 0) ++symbol_count;
    sort_frequency_rows(frequencies, 256);

    std::memcpy(output, MAGIC, sizeof MAGIC);
    write_u32_le(output + 4, symbol_count);
    write_u32_le(output + 8, input_size);
    write_u32_le(output + 12, 0);
    uint8_t* row_out = output + HEADER_SIZE;
    for (uint32_t i = 0; i < symbol_count; ++i, row_out += TABLE_ROW_SIZE) {
        write_u32_le(row_out, frequencies[i].weight);
        row_out[4] = frequencies[i].symbol;
    }

    build_tree();
    assign_codes();

    BitWriter payload(row_out);
    for (uint32_t i = 0; i < input_size; ++i) {
        const CodeEntry& code = codes[input[i]];
        payload.put(code.bits, code.length);
    }
    output_size = uint32_t(payload.finish() - output);
    write_u32_le(output + 12, output_size);
}
