// Our inflate against zlib's: the same output for every block kind and window, and on damaged
// streams a failure status, never an access outside the input or the output.
#include "util/texture/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "png_test_support.h"

namespace {

Bytes sample_text(size_t size) {
    Bytes data;
    uint32_t state = 12345;
    const std::string words[] = {"moth ", "lamp ", "night ", "wing ", "dust ", "\n"};
    while (data.size() < size) {
        state = state * 1103515245 + 12345;
        if ((state >> 16) % 7 == 0)
            data.push_back(uint8_t(state >> 24));  // some noise among the words
        else
            for (char c : words[(state >> 16) % 6]) data.push_back(uint8_t(c));
    }
    data.resize(size);
    return data;
}

struct CompressionCase {
    size_t size;
    int level, strategy, window_bits;
};

class InflateMatchesZlib : public testing::TestWithParam<CompressionCase> {};

TEST_P(InflateMatchesZlib, OnTheSameStream) {
    const CompressionCase c = GetParam();
    const Bytes stream = zlib_compress(sample_text(c.size), c.level, c.strategy, c.window_bits);
    Bytes ours;
    EXPECT_EQ(inflate_zlib_to_vector(stream.data(), stream.size(), ours), InflateStatus::finished);
    EXPECT_EQ(ours, zlib_inflate(stream));
}

INSTANTIATE_TEST_SUITE_P(
    BlockKindsAndWindows, InflateMatchesZlib,
    testing::Values(CompressionCase{0, 6, Z_DEFAULT_STRATEGY, 15},
                    CompressionCase{1, 6, Z_DEFAULT_STRATEGY, 15},
                    CompressionCase{200000, 0, Z_DEFAULT_STRATEGY, 15},  // stored blocks of 64 KiB - 1
                    CompressionCase{300000, 9, Z_DEFAULT_STRATEGY, 15},
                    CompressionCase{300000, 1, Z_FIXED, 15}, CompressionCase{300000, 6, Z_HUFFMAN_ONLY, 15},
                    CompressionCase{300000, 6, Z_RLE, 15}, CompressionCase{100000, 9, Z_DEFAULT_STRATEGY, 9},
                    CompressionCase{100000, 9, Z_FIXED, 10},
                    CompressionCase{1000000, 6, Z_DEFAULT_STRATEGY, 12}));

// Long runs: matches at distance 1 and overlapping copies.
TEST(Inflate, RunsAndOverlappingMatches) {
    Bytes data(500000, 'a');
    for (size_t i = 0; i < data.size(); i += 1000) data[i] = uint8_t(i / 1000);
    for (size_t i = 250000; i < 260000; ++i) data[i] = "abcdefg"[i % 7];
    const Bytes stream = zlib_compress(data, 9);
    Bytes ours;
    EXPECT_EQ(inflate_zlib_to_vector(stream.data(), stream.size(), ours), InflateStatus::finished);
    EXPECT_EQ(ours, data);
}

// A consumer that stops is not asked again, and what it got is the start of the true output.
TEST(Inflate, StopsWhenTheSinkHasEnough) {
    struct FirstBytes : InflateSink {
        Bytes got;
        int calls = 0;
        bool take(const uint8_t* bytes, size_t count) override {
            ++calls;
            got.insert(got.end(), bytes, bytes + count);
            return got.size() < 1000;
        }
    } sink;
    const Bytes data = sample_text(2000000);
    const Bytes stream = zlib_compress(data, 6);
    EXPECT_EQ(inflate_zlib(stream.data(), stream.size(), sink), InflateStatus::stopped);
    EXPECT_EQ(sink.calls, 1);
    ASSERT_GE(sink.got.size(), 1000u);
    EXPECT_TRUE(std::equal(sink.got.begin(), sink.got.end(), data.begin()));
}

// Every cut inside the deflate data is noticed; the Adler-32 trailer is not needed.
TEST(Inflate, EveryTruncationIsNoticed) {
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED}) {
        for (int level : {0, 6}) {
            const Bytes data = sample_text(3000);
            const Bytes stream = zlib_compress(data, level, strategy);
            for (size_t cut = 0; cut + 4 < stream.size(); ++cut) {
                Bytes ours;
                const InflateStatus status = inflate_zlib_to_vector(stream.data(), cut, ours);
                ASSERT_NE(status, InflateStatus::finished) << "cut at " << cut;
                ASSERT_LE(ours.size(), data.size());
                ASSERT_TRUE(std::equal(ours.begin(), ours.end(), data.begin())) << "cut at " << cut;
            }
            Bytes ours;
            EXPECT_EQ(inflate_zlib_to_vector(stream.data(), stream.size() - 4, ours),
                      InflateStatus::finished);
            EXPECT_EQ(ours, data);
        }
    }
}

Bytes with_header(const Bytes& blocks, int cinfo = 7) {
    Bytes stream = zlib_header(cinfo);
    stream.insert(stream.end(), blocks.begin(), blocks.end());
    return stream;
}

Bytes fixed_block(int literals_before, int distance) {
    DeflateWriter w;
    w.bits(1, 1);  // final
    w.bits(1, 2);  // fixed codes
    for (int i = 0; i < literals_before; ++i) w.fixed_literal('a' + i % 26);
    w.fixed_match(3, distance);
    w.fixed_end();
    return w.finish();
}

// A dynamic block header whose code length code has the given (symbol, length) pairs, followed
// by code length symbols; `code_length_codes` lists each symbol's code and length, `extra` its
// extra bits.
struct CodeLengthSymbol {
    uint32_t code;
    int length;
    uint32_t extra;
    int extra_bits;
};
Bytes dynamic_block(int hlit, int hdist, const std::vector<int>& code_length_lengths,
                    const std::vector<CodeLengthSymbol>& symbols) {
    DeflateWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    w.bits(uint32_t(hlit - 257), 5);
    w.bits(uint32_t(hdist - 1), 5);
    w.bits(uint32_t(code_length_lengths.size() - 4), 4);
    for (int length : code_length_lengths) w.bits(uint32_t(length), 3);
    for (const CodeLengthSymbol& s : symbols) {
        w.code(s.code, s.length);
        w.bits(s.extra, s.extra_bits);
    }
    w.bits(0, 16);  // room for whatever the decoder would read next
    return w.finish();
}

// Code length code over the symbols 0, 2, 17 and 18 (listed in the order 16, 17, 18, 0, 8, 7, 9,
// 6, 10, 5, 11, 4, 12, 3, 13, 2), two bits each: 0 -> 00, 2 -> 01, 17 -> 10, 18 -> 11.
const std::vector<int> FOUR_CODES = {0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
const CodeLengthSymbol LENGTH_0 = {0, 2, 0, 0}, LENGTH_2 = {1, 2, 0, 0};
CodeLengthSymbol zeros(int count) {
    return count <= 10 ? CodeLengthSymbol{2, 2, uint32_t(count - 3), 3}
                       : CodeLengthSymbol{3, 2, uint32_t(count - 11), 7};
}

// Literal lengths: `twos` symbols from 0 of length 2, then zeros, then end of block with length
// 2; one distance length 0.
std::vector<CodeLengthSymbol> literal_lengths(int twos) {
    std::vector<CodeLengthSymbol> symbols(size_t(twos), LENGTH_2);
    for (int left = 256 - twos; left > 0;) {
        const int run = left > 138 ? 138 : left;
        if (run < 3) {
            for (int i = 0; i < run; ++i) symbols.push_back(LENGTH_0);
        } else {
            symbols.push_back(zeros(run));
        }
        left -= run;
    }
    symbols.push_back(LENGTH_2);  // end of block
    symbols.push_back(LENGTH_0);  // the one distance code, unused
    return symbols;
}

struct DamagedStream {
    std::string name;
    Bytes stream;
    InflateStatus expected;
};

std::vector<DamagedStream> damaged_streams() {
    const Bytes good_stored = {0x01, 0x05, 0x00, 0xfa, 0xff, 'm', 'o', 't', 'h', 's'};
    Bytes bad_nlen = good_stored;
    bad_nlen[4] = 0xfe;
    Bytes short_stored = good_stored;
    short_stored.pop_back();
    Bytes real = zlib_compress(sample_text(5000), 9);
    real.resize(real.size() / 2);
    // Symbols 16, 17, 18 and 0 with two bits each: 0 -> 00, 16 -> 01, 17 -> 10, 18 -> 11.
    const std::vector<int> with_repeat = {2, 2, 2, 2};
    std::vector<CodeLengthSymbol> too_many = {zeros(138), zeros(138)};
    std::vector<CodeLengthSymbol> all_zero = {zeros(138), zeros(120)};
    // Symbols 0, 1, 2 and end of block, two bits each; the block holds only its end (code 11).
    std::vector<CodeLengthSymbol> dynamic_control = literal_lengths(3);
    dynamic_control.push_back({3, 2, 0, 0});
    return {
        {"control_stored", with_header(good_stored), InflateStatus::finished},
        {"control_fixed_match", with_header(fixed_block(1, 1)), InflateStatus::finished},
        {"control_dynamic", with_header(dynamic_block(257, 1, FOUR_CODES, dynamic_control)),
         InflateStatus::finished},
        {"reserved_block_type", with_header({0x07, 0, 0, 0}), InflateStatus::corrupt},
        {"stored_len_nlen_mismatch", with_header(bad_nlen), InflateStatus::corrupt},
        {"stored_data_short", with_header(short_stored), InflateStatus::truncated},
        {"distance_before_start", with_header(fixed_block(1, 2)), InflateStatus::corrupt},
        {"distance_beyond_small_window", with_header(fixed_block(300, 300), 0), InflateStatus::corrupt},
        {"oversubscribed_code_length_code", with_header(dynamic_block(257, 1, std::vector<int>(19, 1), {})),
         InflateStatus::corrupt},
        {"incomplete_code_length_code", with_header(dynamic_block(257, 1, {0, 2, 2, 2}, {})),
         InflateStatus::corrupt},
        {"repeat_with_nothing_before", with_header(dynamic_block(257, 1, with_repeat, {{1, 2, 0, 2}})),
         InflateStatus::corrupt},
        {"repeat_past_the_end", with_header(dynamic_block(257, 1, FOUR_CODES, too_many)),
         InflateStatus::corrupt},
        {"no_end_of_block_code", with_header(dynamic_block(257, 1, FOUR_CODES, all_zero)),
         InflateStatus::corrupt},
        {"oversubscribed_literal_code", with_header(dynamic_block(257, 1, FOUR_CODES, literal_lengths(4))),
         InflateStatus::corrupt},
        {"incomplete_literal_code", with_header(dynamic_block(257, 1, FOUR_CODES, literal_lengths(2))),
         InflateStatus::corrupt},
        {"too_many_literal_codes", with_header(dynamic_block(287, 1, FOUR_CODES, {})),
         InflateStatus::corrupt},
        {"truncated_dynamic_stream", real, InflateStatus::truncated},
        {"empty_input", {}, InflateStatus::truncated},
        {"header_only", zlib_header(7), InflateStatus::truncated},
        {"method_not_deflate", {0x77, 0x01 + 0x1c, 0x03, 0x00}, InflateStatus::bad_header},
        {"preset_dictionary", {0x78, 0xbb, 0, 0, 0, 0, 0x03, 0x00}, InflateStatus::bad_header},
        {"window_above_32k", {0x88, 0x1c, 0x03, 0x00}, InflateStatus::bad_header},
        {"check_bits_wrong", {0x78, 0x02, 0x03, 0x00}, InflateStatus::bad_header},
    };
}

class InflateDamage : public testing::TestWithParam<DamagedStream> {};

TEST_P(InflateDamage, EndsWithItsStatus) {
    const DamagedStream& d = GetParam();
    // The stream alone in a heap block of its own size, so any read past it is caught.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[d.stream.size()]);
    std::copy(d.stream.begin(), d.stream.end(), exact.get());
    Bytes out;
    EXPECT_EQ(inflate_zlib_to_vector(exact.get(), d.stream.size(), out), d.expected);
}

INSTANTIATE_TEST_SUITE_P(Streams, InflateDamage, testing::ValuesIn(damaged_streams()),
                         [](const testing::TestParamInfo<DamagedStream>& info) { return info.param.name; });

// The controls decode to what they hold, so the damaged cases differ from them only in the damage.
TEST(InflateDamageControls, DecodeToTheirContent) {
    Bytes out;
    const Bytes stored = with_header({0x01, 0x05, 0x00, 0xfa, 0xff, 'm', 'o', 't', 'h', 's'});
    ASSERT_EQ(inflate_zlib_to_vector(stored.data(), stored.size(), out), InflateStatus::finished);
    EXPECT_EQ(std::string(out.begin(), out.end()), "moths");
    out.clear();
    const Bytes fixed = with_header(fixed_block(300, 300));
    ASSERT_EQ(inflate_zlib_to_vector(fixed.data(), fixed.size(), out), InflateStatus::finished);
    ASSERT_EQ(out.size(), 303u);
    EXPECT_EQ(std::string(out.end() - 3, out.end()), "abc");
}

// Random damage to real streams: any status is fine, a crash or a sanitizer report is not.
TEST(Inflate, SurvivesRandomDamage) {
    const Bytes data = sample_text(20000);
    uint32_t state = 99;
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
        const Bytes stream = zlib_compress(data, 6, strategy);
        for (int round = 0; round < 400; ++round) {
            Bytes damaged = stream;
            for (int flips = 0; flips < 1 + round % 4; ++flips) {
                state = state * 1664525 + 1013904223;
                damaged[2 + (state >> 8) % (damaged.size() - 2)] ^= uint8_t(1 << (state >> 29));
            }
            std::unique_ptr<uint8_t[]> exact(new uint8_t[damaged.size()]);
            std::copy(damaged.begin(), damaged.end(), exact.get());
            Bytes out;
            inflate_zlib_to_vector(exact.get(), damaged.size(), out);
            // A deflate stream can't say more than 1032 bytes per input byte.
            EXPECT_LE(out.size(), damaged.size() * 1032);
        }
    }
}

}  // namespace
