/*
 * Decodes deflate data into a sink. run reads each block header and hands the block to the stored,
 * fixed or dynamic decoder; all three write into one sliding buffer. make_room and hand_over pass
 * finished bytes to the sink and keep the last window of output for back references. inflate_zlib
 * checks the two-byte header and passes the rest to inflate_raw, which checks the window size and
 * runs an Inflater.
 */
#include "util/texture/inflate.h"

#include <cstring>
#include <memory>

#include "util/texture/inflate_bits.h"
#include "util/texture/inflate_huffman.h"

namespace {

// Base length and extra-bit count for each length symbol from 257 upwards. For example, symbol 266
// is index 9: base 13 plus 1 extra bit gives 13 or 14.
constexpr uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DISTANCE_BASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code length code's lengths.
constexpr uint8_t CODE_LENGTH_ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr int END_OF_BLOCK = 256;
constexpr size_t MAX_MATCH = 258;
// Output collected between two hand-overs to the sink, beyond the window kept for references.
constexpr size_t CHUNK = 256 * 1024;
// Match copies move 8 bytes at a time and may write up to 7 bytes past the match.
constexpr size_t COPY_SLACK = 8;

// The output buffer holds the window (the last `window` bytes handed over) followed by the
// bytes decoded since; it slides when full.
class Inflater {
public:
    // The buffer holds the window and a full chunk, plus slack so that the last match copy can
    // overrun its end by up to 7 bytes.
    Inflater(const uint8_t* data, size_t size, size_t window, InflateSink& sink)
        : bits_(data, size),
          window_(window),
          buffer_(new uint8_t[window + CHUNK + MAX_MATCH + COPY_SLACK]),
          sink_(sink) {}

    InflateStatus run() {
        InflateStatus status = InflateStatus::finished;
        bool final_block = false;
        // The loop ends after the final block, or as soon as any block returns something other
        // than finished.
        while (!final_block && status == InflateStatus::finished) {
            bits_.refill();
            final_block = bits_.take(1) != 0;
            switch (bits_.take(2)) {
            case 0:
                status = stored_block();
                break;
            case 1:
                status = fixed_block();
                break;
            case 2:
                status = dynamic_block();
                break;
            default:
                status = InflateStatus::corrupt;
                break;
            }
            // Past the input the bit reader feeds zeros that decode like real bits, so a block
            // that seemed to finish may still have read beyond the data.
            if (status == InflateStatus::finished && bits_.overrun()) status = InflateStatus::truncated;
        }
        // What was decoded before the damage still counts: a consumer that is satisfied by it
        // never sees the damage.
        if (status != InflateStatus::stopped && !hand_over()) return InflateStatus::stopped;
        return status;
    }

private:
    bool hand_over() {
        // An empty hand-over skips the sink. handed_ moves on even when the sink refuses.
        const bool more = out_ == handed_ || sink_.take(buffer_.get() + handed_, out_ - handed_);
        handed_ = out_;
        return more;
    }

    // Makes room for at least `needed` (at most CHUNK) more bytes.
    bool make_room(size_t needed) {
        // For example, with a 32768-byte window, out_ at window + CHUNK - 100 and needed 259, the
        // room is too small. The window's last 32768 bytes move to the front and out_ becomes
        // 32768.
        if (window_ + CHUNK - out_ >= needed) return true;
        if (!hand_over()) return false;
        // Source and destination overlap whenever out_ is below twice the window, so this must be
        // memmove.
        std::memmove(buffer_.get(), buffer_.get() + out_ - window_, window_);
        out_ = handed_ = window_;
        return true;
    }

    InflateStatus stored_block() {
        // The stored length and its one's complement follow the byte boundary, little-endian.
        if (!bits_.align_to_byte() || bits_.bytes_left() < 4) return InflateStatus::truncated;
        const uint8_t* header = bits_.byte_position();
        const size_t length = header[0] | header[1] << 8;
        const size_t check = header[2] | header[3] << 8;
        // For example, length 5 requires check 0xfffa.
        if ((length ^ 0xffff) != check) return InflateStatus::corrupt;
        bits_.skip_bytes(4);
        if (bits_.bytes_left() < length) return InflateStatus::truncated;
        for (size_t left = length; left != 0;) {
            // Pieces stay within CHUNK, the most make_room can provide.
            const size_t piece = left < CHUNK ? left : CHUNK;
            if (!make_room(piece)) return InflateStatus::stopped;
            std::memcpy(buffer_.get() + out_, bits_.byte_position(), piece);
            bits_.skip_bytes(piece);
            out_ += piece;
            left -= piece;
        }
        return InflateStatus::finished;
    }

    InflateStatus fixed_block() {
        // Built on the first fixed block and reused by later ones.
        if (!fixed_ready_) {
            // Both fixed codes are complete: 288 literal/length and 32 distance symbols, of which
            // 286, 287, 30 and 31 never occur in valid data.
            uint8_t lengths[288 + 32];
            std::memset(lengths, 8, 144);
            std::memset(lengths + 144, 9, 112);
            std::memset(lengths + 256, 7, 24);
            std::memset(lengths + 280, 8, 8);
            std::memset(lengths + 288, 5, 32);
            fixed_literals_.build(lengths, 288, false);
            fixed_distances_.build(lengths + 288, 32, false);
            fixed_ready_ = true;
        }
        return codes(fixed_literals_, fixed_distances_);
    }

    InflateStatus dynamic_block() {
        bits_.refill();
        // For example, 29 in the five bits gives 286 literal/length codes, the most allowed.
        const int literal_count = int(bits_.take(5)) + 257;
        const int distance_count = int(bits_.take(5)) + 1;
        const int code_length_count = int(bits_.take(4)) + 4;
        if (literal_count > 286 || distance_count > 30) return InflateStatus::corrupt;

        uint8_t lengths[286 + 30] = {};
        for (int i = 0; i < code_length_count; ++i) {
            if (i % 8 == 0) bits_.refill();  // 8 x 3 bits fit in the buffered 56
            lengths[CODE_LENGTH_ORDER[i]] = uint8_t(bits_.take(3));
        }
        // This is safe because dynamic_literals_ is rebuilt with the real lengths further down,
        // after the last use of the code length code.
        InflateHuffman& code_lengths = dynamic_literals_;  // borrowed until the real code is read
        if (!code_lengths.build(lengths, 19, false)) return InflateStatus::corrupt;

        const int total = literal_count + distance_count;
        for (int i = 0; i < total;) {
            bits_.refill();
            const int symbol = code_lengths.decode(bits_);
            if (symbol < 0) return InflateStatus::corrupt;
            if (symbol < 16) {
                lengths[i++] = uint8_t(symbol);
                continue;
            }
            uint8_t repeated = 0;
            int repeat = 0;
            if (symbol == 16) {
                // Symbol 16 repeats the previous length 3 to 6 times, so it cannot come first.
                // Symbols 17 and 18 write zeros, 3 to 10 and 11 to 138 times.
                if (i == 0) return InflateStatus::corrupt;
                repeated = lengths[i - 1];
                repeat = 3 + int(bits_.take(2));
            } else if (symbol == 17) {
                repeat = 3 + int(bits_.take(3));
            } else {
                repeat = 11 + int(bits_.take(7));
            }
            // A run may cross from the literal lengths into the distance lengths, but not past
            // their end.
            if (repeat > total - i) return InflateStatus::corrupt;
            while (repeat-- > 0) lengths[i++] = repeated;
        }
        if (bits_.overrun()) return InflateStatus::truncated;
        // Without an end-of-block code the block could never end.
        if (lengths[END_OF_BLOCK] == 0) return InflateStatus::corrupt;
        // Passing true accepts a code with a single one-bit symbol, such as a block that uses only
        // one distance.
        if (!dynamic_literals_.build(lengths, literal_count, true) ||
            !dynamic_distances_.build(lengths + literal_count, distance_count, true))
            return InflateStatus::corrupt;
        return codes(dynamic_literals_, dynamic_distances_);
    }

    InflateStatus codes(const InflateHuffman& literals, const InflateHuffman& distances) {
        for (;;) {
            // Room for the longest step below: a literal and a match.
            if (window_ + CHUNK - out_ < 1 + MAX_MATCH && !make_room(1 + MAX_MATCH))
                return InflateStatus::stopped;
            bits_.refill();
            int symbol = literals.decode(bits_);
            // Two literals per refill. A length symbol or end of block after the first literal
            // falls through to the code below.
            if (symbol < END_OF_BLOCK) {
                if (symbol < 0 || bits_.overrun())
                    return symbol < 0 ? InflateStatus::corrupt : InflateStatus::truncated;
                buffer_[out_++] = uint8_t(symbol);
                // A second literal usually fits in what is still buffered (15 + 15 bits < 56).
                symbol = literals.decode(bits_);
                if (symbol < END_OF_BLOCK) {
                    if (symbol < 0 || bits_.overrun())
                        return symbol < 0 ? InflateStatus::corrupt : InflateStatus::truncated;
                    buffer_[out_++] = uint8_t(symbol);
                    continue;
                }
            }
            if (symbol == END_OF_BLOCK)
                return bits_.overrun() ? InflateStatus::truncated : InflateStatus::finished;
            // Symbols 286 and 287 exist in the fixed code, but valid data never uses them.
            if (symbol > 285) return InflateStatus::corrupt;

            // Length symbol (at most 15 + 5 bits), then distance (at most 15 + 13 bits).
            bits_.refill();
            const int length_index = symbol - 257;
            // For example, symbol 265 is index 8: base 11 plus 1 extra bit gives 11 or 12.
            const size_t length = LENGTH_BASE[length_index] + bits_.take(LENGTH_EXTRA[length_index]);
            const int distance_symbol = distances.decode(bits_);
            if (distance_symbol < 0 || distance_symbol > 29) return InflateStatus::corrupt;
            const size_t distance =
                DISTANCE_BASE[distance_symbol] + bits_.take(DISTANCE_EXTRA[distance_symbol]);
            if (bits_.overrun()) return InflateStatus::truncated;
            // A distance may reach neither before the buffer's start (possible only before the
            // first slide) nor beyond the window.
            if (distance > out_ || distance > window_) return InflateStatus::corrupt;
            copy_match(distance, length);
        }
    }

    void copy_match(size_t distance, size_t length) {
        uint8_t* to = buffer_.get() + out_;
        const uint8_t* from = to - distance;
        out_ += length;
        // Each piece reads from distance bytes behind its own destination, so every byte it reads
        // was written earlier. The last piece may write up to 7 bytes past length, into
        // COPY_SLACK.
        if (distance >= 8) {
            // Each 8-byte piece reads only bytes that are already final.
            for (size_t done = 0; done < length; done += 8) std::memcpy(to + done, from + done, 8);
        } else if (distance == 1) {
            // With distance 1, every byte repeats the previous one.
            std::memset(to, *from, length);
        } else {
            // Copying byte by byte repeats the pattern when a match overlaps itself. For example,
            // "abc" at distance 3 with length 7 gives "abcabca".
            for (size_t i = 0; i < length; ++i) to[i] = from[i];
        }
    }

    InflateBits bits_;
    const size_t window_;
    std::unique_ptr<uint8_t[]> buffer_;
    // Runs from the window size down to 0 before the first slide, and never beyond window + CHUNK.
    size_t out_ = 0;     // end of the decoded bytes in buffer_
    size_t handed_ = 0;  // end of the bytes already given to the sink
    InflateSink& sink_;
    bool fixed_ready_ = false;
    // The two fixed codes persist between blocks. The dynamic pair is rebuilt for each dynamic
    // block.
    InflateHuffman fixed_literals_, fixed_distances_, dynamic_literals_, dynamic_distances_;
};

class VectorSink : public InflateSink {
public:
    explicit VectorSink(std::vector<uint8_t>& out) : out_(out) {}
    // Never stops the decode, so the vector receives the whole output.
    bool take(const uint8_t* bytes, size_t count) override {
        out_.insert(out_.end(), bytes, bytes + count);
        return true;
    }

private:
    std::vector<uint8_t>& out_;
};

}  // namespace

InflateStatus inflate_raw(const uint8_t* data, size_t size, size_t window_size, InflateSink& sink) {
    // For example, 1000 is in range but is refused because it is not a power of two: 1000 & 999 is
    // nonzero.
    if (window_size < 256 || window_size > 32768 || (window_size & (window_size - 1)) != 0)
        return InflateStatus::bad_header;
    auto inflater = std::make_unique<Inflater>(data, size, window_size, sink);
    return inflater->run();
}

InflateStatus inflate_zlib(const uint8_t* data, size_t size, InflateSink& sink) {
    if (size < 2) return InflateStatus::truncated;
    // For example, the header 0x78 0x9c has method 8 and window log 7 + 8 = 15, giving 32768
    // bytes. No dictionary bit is set, and 0x789c = 30876 = 31 x 996 passes the check.
    const unsigned method = data[0] & 15, window_log = (data[0] >> 4) + 8;
    const bool preset_dictionary = (data[1] & 0x20) != 0;
    const bool check_bits_match = (data[0] << 8 | data[1]) % 31 == 0;
    if (method != 8 || window_log > 15 || preset_dictionary || !check_bits_match)
        return InflateStatus::bad_header;
    return inflate_raw(data + 2, size - 2, size_t(1) << window_log, sink);
}

InflateStatus inflate_zlib_to_vector(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    VectorSink sink(out);
    return inflate_zlib(data, size, sink);
}
