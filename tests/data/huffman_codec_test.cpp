/*
 * Checks the Huffman codec against exact byte streams and round trips. The streams here start with
 * a 16-byte header: the magic, then the symbol count at offset 4, the output size at 8 and the
 * whole stream's size at 12. Then comes one 5-byte row per symbol (a 32-bit weight and the byte),
 * then the payload. Fixed vectors pin the layout and the codes. Generated inputs of many sizes and
 * distributions check that decoding restores the input, that encoding is repeatable and that the
 * size fields agree with the buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "codec_test_support.h"
#include "util/data/little_endian.h"

namespace {

// Hex digits in pairs; blanks only group them.
Bytes from_hex(std::string hex) {
    // Blanks are removed first, so the groups in a vector may split a field anywhere; the i + 1
    // bound below drops a trailing odd digit.
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct StreamVector {
    const char* label;
    std::string input;
    std::string stream_hex;
};

class HuffmanVectorTest : public ::testing::TestWithParam<StreamVector> {};

TEST_P(HuffmanVectorTest, EncodesToTheExactStreamAndDecodesBack) {
    const StreamVector& vector = GetParam();
    const Bytes stream = encode_bytes(bytes_of(vector.input));
    EXPECT_EQ(stream, from_hex(vector.stream_hex));
    const Decoded decoded = decode_bytes(stream);
    EXPECT_EQ(decoded.status, HuffmanStatus::ok);
    EXPECT_EQ(decoded.output, bytes_of(vector.input));
}

// In three_symbols the weights 4, 2 and 1 give a the code 0 and b, c the codes 10 and 11. So
// aaaabbc packs as 0000 10 10 11, the bytes 0A and C0, and the size field 0x21 is 16 + 3*5 + 2.
// The empty input still gets one byte (0x11 = 17). A lone symbol costs one bit per byte, so aaaa
// fits in the single 00 byte (0x16 = 22).
INSTANTIATE_TEST_SUITE_P(
    Vectors, HuffmanVectorTest,
    ::testing::Values(
        StreamVector{"three_symbols", "aaaabbc",
                     "48554646 03000000 07000000 21000000 0400000061 0200000062 0100000063 0AC0"},
        StreamVector{"empty", "", "48554646 00000000 00000000 11000000 00"},
        StreamVector{"one_symbol", "aaaa", "48554646 01000000 04000000 16000000 0400000061 00"}),
    [](const auto& info) { return std::string(info.param.label); });

// b and c (weights 2 and 1) merge first into 3, which then joins a (4), so a gets a 1-bit code and
// b, c get 2-bit codes.
TEST(HuffmanCodes, FollowTheTreeOfTheTable) {
    HuffmanCodec codec;
    encode_bytes(bytes_of("aaaabbc"), codec);
    auto code = [&](char c) {
        const CodeEntry& entry = codec.code_of(uint8_t(c));
        return std::make_pair(entry.length, entry.bits);
    };
    EXPECT_EQ(code('a'), std::make_pair(1u, uint64_t(0)));
    EXPECT_EQ(code('b'), std::make_pair(2u, uint64_t(2)));
    EXPECT_EQ(code('c'), std::make_pair(2u, uint64_t(3)));
}

TEST(HuffmanCodes, AllByteValuesWithEqualWeightGetEightBitCodes) {
    Bytes input;
    for (int round = 0; round < 3; ++round)
        for (int value = 0; value < 256; ++value) input.push_back(uint8_t(value));
    // The fixed seed makes the order, and so the stream, the same in every run; each of the 256
    // values occurs 3 times, so all weights tie and the test expects a tree 8 levels deep.
    std::shuffle(input.begin(), input.end(), std::mt19937(7));
    HuffmanCodec codec;
    const Bytes stream = encode_bytes(input, codec);

    // Offset 4 holds the symbol count, one row for each byte value.
    EXPECT_EQ(read_u32_le(stream.data() + 4), 256u);
    // 1296 header and table bytes; 768 codes of 8 bits fill 768 payload bytes exactly, and the
    // final zero byte follows.
    EXPECT_EQ(stream.size(), 1296 + input.size() + 1);
    EXPECT_EQ(stream.back(), 0);
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(codec.code_of(uint8_t(value)).length, 8u) << "byte " << value;
    EXPECT_EQ(decode_bytes(stream).output, input);
}

// A payload of whole bytes still gets the byte that would take the next bit.
TEST(HuffmanStream, WholeBytePayloadEndsWithAnExtraZeroByte) {
    struct Case {
        std::string input;
        size_t table_rows;
        size_t payload_bits;
    };
    for (const Case& c :
         {Case{"abababab", 2, 8}, Case{"aaaaaaaa", 1, 8}, Case{"aaaaaaaabbbbbbbbcccccccc", 3, 40}}) {
        const Bytes stream = encode_bytes(bytes_of(c.input));
        // 16 header bytes, 5 per table row, the payload bytes and the extra byte. For abababab, 2
        // rows and eight 1-bit codes give 16 + 10 + 1 + 1 = 28. In the 24-byte case one symbol's
        // eight 1-bit codes and the other two's sixteen 2-bit codes make 40 bits, so 16 + 15 + 5 +
        // 1 = 37.
        const size_t expected = 16 + 5 * c.table_rows + c.payload_bits / 8 + 1;
        EXPECT_EQ(stream.size(), expected) << c.input;
        // The size field at offset 12 must match the buffer's real length.
        EXPECT_EQ(read_u32_le(stream.data() + 12), expected) << c.input;
        EXPECT_EQ(stream.back(), 0) << c.input;
        EXPECT_EQ(decode_bytes(stream).output, bytes_of(c.input));
    }
}

// ---- Round trips over sizes and distributions ----

enum class Distribution { one_value, all_values, skewed, fibonacci, incompressible, text };

const char* name_of(Distribution d) {
    switch (d) {
    case Distribution::one_value:
        return "one_value";
    case Distribution::all_values:
        return "all_values";
    case Distribution::skewed:
        return "skewed";
    case Distribution::fibonacci:
        return "fibonacci";
    case Distribution::incompressible:
        return "incompressible";
    case Distribution::text:
        return "text";
    }
    return "";
}

// Every distribution draws from a generator seeded by the caller, so each case builds the same
// input on every run.
Bytes make_input(Distribution distribution, size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes input(size);
    switch (distribution) {
    case Distribution::one_value:
        std::fill(input.begin(), input.end(), uint8_t(random()));
        break;
    case Distribution::all_values:
        // The value wraps at 256, so 1000 bytes hold 0..231 four times and 232..255 three times
        // before the shuffle.
        for (size_t i = 0; i < size; ++i) input[i] = uint8_t(i);
        std::shuffle(input.begin(), input.end(), random);
        break;
    case Distribution::skewed: {
        std::geometric_distribution<int> geometric(0.4);
        // With p = 0.4 most values are small; the clamp keeps the rare large draws inside a byte.
        for (uint8_t& b : input) b = uint8_t(std::min(geometric(random), 255));
        break;
    }
    case Distribution::fibonacci: {
        // Weights in Fibonacci proportion make the deepest possible tree, with codes far longer
        // than one decode-table lookup.
        Bytes pool;
        uint32_t a = 1, b = 1;
        for (int symbol = 0; symbol < 26; ++symbol) {
            // symbol * 7 reaches at most 175, so all 26 symbols fit a byte; their counts run 1, 1,
            // 2, 3, 5, … for a pool of 317810 bytes.
            pool.insert(pool.end(), a, uint8_t(symbol * 7));
            const uint32_t next = a + b;
            a = b;
            b = next;
        }
        // Uniform picks from the pool give each symbol a share in proportion to its count.
        for (uint8_t& byte : input) byte = pool[random() % pool.size()];
        break;
    }
    case Distribution::incompressible:
        for (uint8_t& b : input) b = uint8_t(random());
        break;
    case Distribution::text: {
        const std::string words[] = {"uniform ", "vec4 ",  "gl_FragColor", " = ", "texture2D(",
                                     "tex, ",    "uv);\n", "float ",       "0.5", "// light\n"};
        for (size_t i = 0; i < size; ++i) {
            // Words are picked uniformly, and a word that runs past the end of the input is cut
            // there.
            const std::string& word = words[random() % 10];
            for (char c : word)
                if (i < size) input[i++] = uint8_t(c);
        }
        break;
    }
    }
    return input;
}

using RoundTripCase = std::tuple<Distribution, size_t>;

class HuffmanRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(HuffmanRoundTripTest, DecodesToTheInput) {
    const auto [distribution, size] = GetParam();
    // The seed follows from the size alone, e.g. 16 gives 501, so the encoder sees the same input
    // on each run.
    const Bytes input = make_input(distribution, size, uint32_t(size * 31 + 5));
    const Bytes stream = encode_bytes(input);
    // max_stream_size must bound the stream even for incompressible input.
    EXPECT_LE(stream.size(), HuffmanCodec::max_stream_size(size));
    EXPECT_EQ(read_u32_le(stream.data() + 12), stream.size());
    // The header's output size must equal the input's length.
    EXPECT_EQ(HuffmanCodec::uncompressed_size(stream.data(), stream.size()), size);
    const Decoded decoded = decode_bytes(stream);
    ASSERT_EQ(decoded.status, HuffmanStatus::ok);
    EXPECT_TRUE(decoded.output == input)
        << "first difference at byte "
        << std::mismatch(decoded.output.begin(), decoded.output.end(), input.begin()).first -
               decoded.output.begin();
    // Encoding is a pure function of the input.
    EXPECT_EQ(encode_bytes(input), stream);
}

// 6 distributions times 12 sizes make 72 cases; the sizes straddle 16 and 256 and reach 2^20.
INSTANTIATE_TEST_SUITE_P(
    SizesAndDistributions, HuffmanRoundTripTest,
    ::testing::Combine(::testing::Values(Distribution::one_value, Distribution::all_values,
                                         Distribution::skewed, Distribution::fibonacci,
                                         Distribution::incompressible, Distribution::text),
                       ::testing::Values(size_t(1), size_t(2), size_t(3), size_t(15), size_t(16), size_t(17),
                                         size_t(255), size_t(256), size_t(1000), size_t(4099), size_t(65537),
                                         size_t(1) << 20)),
    [](const auto& info) {
        // Case names read like skewed_4099.
        return std::string(name_of(std::get<0>(info.param))) + "_" + std::to_string(std::get<1>(info.param));
    });

TEST(HuffmanRoundTrip, FibonacciWeightsReachCodesLongerThanALookup) {
    // 2^20 draws from the 317810-byte pool make even the count-1 symbols likely to appear a few
    // times, so the deep end of the tree is present.
    const Bytes input = make_input(Distribution::fibonacci, size_t(1) << 20, 3);
    HuffmanCodec codec;
    encode_bytes(input, codec);
    uint32_t longest = 0;
    for (int value = 0; value < 256; ++value)
        longest = std::max(longest, codec.code_of(uint8_t(value)).length);
    EXPECT_GT(longest, 16u);
}

}  // namespace
