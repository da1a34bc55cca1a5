// Damaged streams: each is reported with its own status, and no access leaves the exactly sized
// buffers (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "codec_test_support.h"
#include "util/data/little_endian.h"

namespace {

// A valid stream to damage; each case below changes one thing in a fresh copy.
Bytes valid_stream() { return encode_bytes(bytes_of("a little text for a little stream")); }

// Overwrites one 32-bit little-endian field of a copy: offset 4 is the symbol count, 8 the output
// size and 12 the stream size.
Bytes with_u32(Bytes stream, size_t offset, uint32_t value) {
    write_u32_le(stream.data() + offset, value);
    return stream;
}

Bytes truncated(Bytes stream, size_t size) {
    stream.resize(size);
    return stream;
}

// 256 rows whose merged weights wrap around 32 bits: each merge leaves the lightest row, so the
// tree degenerates into a chain 255 levels deep.
Bytes wrapping_weights_stream() {
    Bytes stream = bytes_of("HUFF");
    // Header, 256 rows of 5 bytes and one payload byte make 1297 bytes; everything not written
    // below stays zero.
    stream.resize(16 + 256 * 5 + 1);
    write_u32_le(stream.data() + 4, 256);
    write_u32_le(stream.data() + 8, 1);
    for (int row = 0; row < 256; ++row) {
        write_u32_le(stream.data() + 16 + row * 5, 0xFFFFFFFFu);
        // Each byte value appears once, so the count of 256 is allowed and only the weights are
        // bad.
        stream[16 + row * 5 + 4] = uint8_t(row);
    }
    return stream;
}

// A long stream that claims more output than its payload codes, though not more than one bit
// per byte: decoding runs out of payload in the middle of the fast path.
Bytes overlong_size_stream() {
    Bytes text;
    for (int i = 0; i < 20000; ++i) text.push_back(uint8_t("etaoin shrdlu"[i % 13]));
    Bytes stream = encode_bytes(text);
    // 20000 input bytes are claimed as 25000.
    return with_u32(stream, 8, uint32_t(text.size() + 5000));
}

struct MalformedStream {
    const char* label;
    std::function<Bytes()> make;
    HuffmanStatus expected;
};

class HuffmanMalformedTest : public ::testing::TestWithParam<MalformedStream> {};

// Every failure, whatever its status, must leave the output empty.
TEST_P(HuffmanMalformedTest, IsReportedAndNothingIsWritten) {
    const Bytes stream = GetParam().make();
    const Decoded decoded = decode_bytes(stream);
    EXPECT_EQ(decoded.status, GetParam().expected);
    EXPECT_TRUE(decoded.output.empty());
}

// In the payload cases, the 33-byte aaaabbc stream cut to 32 loses the byte C0 that holds c's code
// 11. A claim of 1000000 output bytes outruns even one bit per payload byte. An empty stream
// claiming 3 bytes has no symbols to emit. aaaa claiming 9 needs nine 1-bit codes in two payload
// bytes, but cut to 21 bytes it loses its only payload byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, HuffmanMalformedTest,
    ::testing::Values(
        MalformedStream{"empty_buffer", [] { return Bytes(); }, HuffmanStatus::truncated_header},
        MalformedStream{"short_header", [] { return truncated(valid_stream(), 15); },
                        HuffmanStatus::truncated_header},
        MalformedStream{"bad_magic",
                        [] {
                            Bytes s = valid_stream();
                            // Byte 3 is the last of the 4-byte magic.
                            s[3] = 'X';
                            return s;
                        },
                        HuffmanStatus::bad_magic},
        MalformedStream{"too_many_symbols", [] { return with_u32(valid_stream(), 4, 257); },
                        HuffmanStatus::too_many_symbols},
        MalformedStream{"huge_symbol_count", [] { return with_u32(valid_stream(), 4, 0xFFFFFFFFu); },
                        HuffmanStatus::too_many_symbols},
        MalformedStream{"table_past_end",
                        [] {
                            const Bytes s = valid_stream();
                            // The count at offset 4 puts the table's end at 16 + 5 * count; one
                            // byte less cuts the last row.
                            return truncated(s, 16 + 5 * read_u32_le(s.data() + 4) - 1);
                        },
                        HuffmanStatus::table_past_end},
        MalformedStream{"payload_cut_short",
                        [] {
                            const Bytes s = valid_stream();
                            // Dropping the last two bytes cuts into the payload while the header
                            // still promises the full output.
                            return truncated(s, s.size() - 2);
                        },
                        HuffmanStatus::payload_past_end},
        MalformedStream{"three_symbols_missing_last_bits",
                        [] { return truncated(encode_bytes(bytes_of("aaaabbc")), 32); },
                        HuffmanStatus::payload_past_end},
        MalformedStream{"size_beyond_one_bit_per_byte", [] { return with_u32(valid_stream(), 8, 1000000); },
                        HuffmanStatus::payload_past_end},
        MalformedStream{"size_beyond_payload_in_fast_path", overlong_size_stream,
                        HuffmanStatus::payload_past_end},
        MalformedStream{"no_symbols_but_output", [] { return with_u32(encode_bytes(Bytes()), 8, 3); },
                        HuffmanStatus::payload_past_end},
        MalformedStream{"one_symbol_payload_too_short",
                        [] { return truncated(with_u32(encode_bytes(bytes_of("aaaa")), 8, 9), 21); },
                        HuffmanStatus::payload_past_end},
        MalformedStream{"wrapping_weights", wrapping_weights_stream, HuffmanStatus::unusable_tree}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HuffmanMalformed, UncompressedSizeOfADamagedHeaderIsZero) {
    const Bytes stream = with_u32(valid_stream(), 8, 1000000);
    // The claim of 1000000 and the 11-byte buffer, which ends inside the size field at 8..11, both
    // make uncompressed_size answer 0.
    EXPECT_EQ(HuffmanCodec::uncompressed_size(stream.data(), stream.size()), 0u);
    const Bytes short_one = truncated(valid_stream(), 11);
    EXPECT_EQ(HuffmanCodec::uncompressed_size(short_one.data(), short_one.size()), 0u);
}

// Random damage to real streams: whatever the bytes, decode either succeeds with the promised
// size or fails having written nothing, and never touches memory outside the buffers.
TEST(HuffmanMalformed, RandomDamageNeverEscapesTheBuffers) {
    std::mt19937 random(11);
    const Bytes text = bytes_of(
        "uniform sampler2D tex; varying vec2 uv; void main() { gl_FragColor = texture2D(tex, "
        "uv) * 0.5; } // the same again, and again, and again, and once more");
    const Bytes original = encode_bytes(text);
    for (int round = 0; round < 3000; ++round) {
        Bytes stream = original;
        const int flips = 1 + int(random() % 4);
        // Masks run from 1 to 255, so each flip changes its byte; the same position may be hit
        // twice.
        for (int i = 0; i < flips; ++i) stream[random() % stream.size()] ^= uint8_t(1 + random() % 255);
        // In about one round in three the buffer is also cut to a random shorter length, possibly
        // zero.
        if (random() % 3 == 0) stream.resize(random() % stream.size());
        // The promise is read from the damaged buffer before decoding, so a successful decode must
        // agree with what the header check alone reports.
        const uint32_t promised = HuffmanCodec::uncompressed_size(stream.data(), stream.size());
        const Decoded decoded = decode_bytes(stream);
        if (decoded.status == HuffmanStatus::ok)
            ASSERT_EQ(decoded.output.size(), promised) << "round " << round;
        else
            ASSERT_TRUE(decoded.output.empty()) << "round " << round;
    }
}

}  // namespace
