// The payload decoder. Table lookups form one chain of dependent loads (the next lookup needs
// the bit count of the current one), so a single decoder is bound by load latency. Large
// payloads are therefore decoded by two chains interleaved in one loop: the first from the start,
// the second from the middle of the payload into a scratch buffer. Huffman codes resynchronise:
// a decoder started at an arbitrary bit soon lands on a true code boundary. When the first chain
// reaches the middle, it looks for a code boundary that the second chain also passed; from there
// on the second chain's bytes are exactly what the first would have decoded. If none is found,
// the first chain simply goes on alone. Either way the output is what walking the tree bit by bit
// from the start gives.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "util/data/huffman.h"
#include "util/data/huffman_bit_reader.h"
#include "util/data/huffman_decode_entry.h"

using namespace huffman_detail;

// Outputs below this size are decoded by one chain; a build may lower it (the fuzz build does,
// to reach the two-chain code with small inputs).
#ifndef HUFFMAN_SPLIT_MIN_SIZE
#define HUFFMAN_SPLIT_MIN_SIZE (64 * 1024)
#endif

namespace {

constexpr unsigned TABLE_BITS = HuffmanCodec::DECODE_TABLE_BITS;
constexpr unsigned LOOKUPS_PER_ROUND = 4;
static_assert(LOOKUPS_PER_ROUND * TABLE_BITS <= 56, "one refill feeds every lookup of a round");
// Output room a round needs: every lookup stores four bytes.
constexpr size_t ROUND_ROOM = 4 * LOOKUPS_PER_ROUND;
// Most payload bits a round can take: three lookups and one code of the longest length.
constexpr uint64_t ROUND_BITS = (LOOKUPS_PER_ROUND - 1) * TABLE_BITS + HuffmanCodec::MAX_CODE_LENGTH;
// Unread bytes that guarantee a round never reaches the end of the payload.
constexpr size_t ROUND_BYTES = 8 + ROUND_BITS / 8 + 1;
// Code boundaries of the second chain remembered for resynchronisation.
constexpr size_t SYNC_CODES = 64;

// One decoder: where it reads and where its bytes go.
struct Chain {
    BitReader reader;
    uint8_t* out;
};

// One table lookup: stores the whole codes it finds and consumes their bits. An entry without a
// whole code (a long code) is returned for finish_long_code and nothing is consumed.
[[gnu::always_inline]] inline uint32_t take_lookup(const uint32_t* table, BitReader& reader, uint8_t*& out) {
    const uint32_t entry = table[reader.peek(TABLE_BITS)];
    if (entry_count(entry) != 0) {
        const uint32_t symbols = entry_symbols(entry);
        std::memcpy(out, &symbols, 4);
        out += entry_count(entry);
        reader.consume(entry_bits(entry));
    }
    return entry;
}

// A code longer than a lookup: the lookup's bits lead to the entry's node, the rest bit by bit.
// false when the payload ends first.
inline bool finish_long_code(const TreeNode* nodes, uint32_t entry, BitReader& reader, uint8_t*& out) {
    reader.consume(TABLE_BITS);
    if (!walk_to_leaf(nodes, entry_node(entry), reader, *out)) return false;
    ++out;
    return true;
}

// One refill and up to four lookups. Needs reader.has_bytes(8) and ROUND_ROOM bytes of room;
// false when a code runs past the end of the payload.
[[gnu::always_inline]] inline bool decode_round(const uint32_t* table, const TreeNode* nodes,
                                                BitReader& reader, uint8_t*& out) {
    reader.refill_fast();
    for (unsigned lookup = 0; lookup < LOOKUPS_PER_ROUND; ++lookup) {
        const uint32_t entry = take_lookup(table, reader, out);
        if (entry_count(entry) == 0)
            // The walk may drain the buffer below a lookup's worth: end the round.
            return finish_long_code(nodes, entry, reader, out);
    }
    return true;
}

// Decodes until `out_end`: whole rounds while they fit, then one code at a time, checking for
// the end of the payload. The chain is worked on in local copies: the byte stores could
// otherwise alias it and keep the bit buffer in memory, which would put a store-to-load round
// trip on every lookup.
bool finish_chain(const uint32_t* table, const TreeNode* nodes, Chain& chain, uint8_t* out_end) {
    BitReader reader = chain.reader;
    uint8_t* out = chain.out;
    while (out_end - out >= std::ptrdiff_t(ROUND_ROOM) && reader.has_bytes(8))
        if (!decode_round(table, nodes, reader, out)) return false;
    for (; out < out_end; ++out)
        if (!walk_to_leaf(nodes, 0, reader, *out)) return false;
    return true;
}

enum class SplitResult { continue_first, continue_second, failed };

// Runs the two chains. On return `first` holds the chain to finish with: the first chain itself,
// or the second one moved in behind the first chain's bytes.
SplitResult decode_in_two_chains(const uint32_t* table, const TreeNode* nodes, Chain& first, uint8_t* out_end,
                                 const uint8_t* payload, const uint8_t* end) {
    const size_t payload_bytes = size_t(end - payload);
    const size_t middle = payload_bytes / 2;
    const uint64_t middle_bit = uint64_t(middle) * 8;
    const size_t size = size_t(out_end - first.out);
    // The second chain's share of the output if code lengths were even, with room to spare. If
    // it runs out of room it stops early and the rest is decoded after the merge.
    const size_t expected = size_t(double(size) * double(payload_bytes - middle) / double(payload_bytes));
    const size_t scratch_size = expected + expected / 4 + SYNC_CODES + ROUND_ROOM;
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[scratch_size]);
    if (!scratch) return SplitResult::continue_first;
    uint8_t* const scratch_end = scratch.get() + scratch_size;

    // The second chain's first codes, one at a time, remembering where each starts.
    Chain second{BitReader(payload, payload + middle, end), scratch.get()};
    uint64_t starts[SYNC_CODES + 1];
    size_t recorded = 0;
    for (; recorded < SYNC_CODES; ++recorded) {
        starts[recorded] = second.reader.position();
        if (!walk_to_leaf(nodes, 0, second.reader, *second.out)) return SplitResult::continue_first;
        ++second.out;
    }
    starts[recorded] = second.reader.position();

    // Both chains in one loop, lookup by lookup, so that their chains of dependent loads overlap.
    // They run while each has room and bytes and the first is still clear of the middle. Local
    // copies keep the bit buffers in registers (see finish_chain).
    BitReader first_reader = first.reader, second_reader = second.reader;
    uint8_t *first_out = first.out, *second_out = second.out;
    auto first_can_run = [&] {
        return first_reader.position() + ROUND_BITS < middle_bit &&
               out_end - first_out >= std::ptrdiff_t(ROUND_ROOM) && first_reader.has_bytes(ROUND_BYTES);
    };
    bool second_runs = true;
    while (second_runs && first_can_run() && scratch_end - second_out >= std::ptrdiff_t(ROUND_ROOM) &&
           second_reader.has_bytes(ROUND_BYTES)) {
        first_reader.refill_fast();
        second_reader.refill_fast();
        for (unsigned lookup = 0; lookup < LOOKUPS_PER_ROUND; ++lookup) {
            const uint32_t first_entry = take_lookup(table, first_reader, first_out);
            const uint32_t second_entry = take_lookup(table, second_reader, second_out);
            if (entry_count(first_entry) == 0 || entry_count(second_entry) == 0) {
                if (entry_count(first_entry) == 0 &&
                    !finish_long_code(nodes, first_entry, first_reader, first_out))
                    return SplitResult::failed;
                // ROUND_BYTES keeps the second chain's walks inside the payload; should one
                // still fail, the second chain just stops here.
                if (entry_count(second_entry) == 0)
                    second_runs = finish_long_code(nodes, second_entry, second_reader, second_out);
                break;
            }
        }
    }
    while (first_can_run())
        if (!decode_round(table, nodes, first_reader, first_out)) return SplitResult::failed;
    first = Chain{first_reader, first_out};
    if (!second_runs) return SplitResult::continue_first;
    second = Chain{second_reader, second_out};

    // One code at a time to the first boundary at or past the second chain's start.
    size_t boundary = 0;
    for (;;) {
        if (first.out == out_end) return SplitResult::continue_first;  // all decoded already
        const uint64_t at = first.reader.position();
        while (boundary <= recorded && starts[boundary] < at) ++boundary;
        if (boundary > recorded) return SplitResult::continue_first;  // never met
        if (starts[boundary] == at) break;
        if (!walk_to_leaf(nodes, 0, first.reader, *first.out)) return SplitResult::failed;
        ++first.out;
    }

    // In step: the second chain's codes from `boundary` on continue the first chain's output.
    const size_t decoded = size_t(second.out - (scratch.get() + boundary));
    const size_t taken = std::min(decoded, size_t(out_end - first.out));
    std::memcpy(first.out, scratch.get() + boundary, taken);
    first = Chain{second.reader, first.out + taken};
    return SplitResult::continue_second;
}

}  // namespace

HuffmanStatus HuffmanCodec::decode_payload(uint8_t* output, uint32_t size, const uint8_t* payload,
                                           const uint8_t* stream_end) const {
    // A plain pointer keeps each lookup a single load: indexing the member array directly costs
    // an extra address computation on the chain of dependent loads.
    const uint32_t* const table = decode_table;
    uint8_t* const out_end = output + size;
    Chain chain{BitReader(payload, payload, stream_end), output};
    if (size >= HUFFMAN_SPLIT_MIN_SIZE &&
        decode_in_two_chains(table, nodes, chain, out_end, payload, stream_end) == SplitResult::failed)
        return HuffmanStatus::payload_past_end;
    if (!finish_chain(table, nodes, chain, out_end)) return HuffmanStatus::payload_past_end;
    return HuffmanStatus::ok;
}
