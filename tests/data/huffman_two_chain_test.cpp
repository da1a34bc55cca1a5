// Large payloads are decoded by two chains that must meet at a common code boundary. These cases
// steer them into the paths where they don't meet or don't fit, and into damage past the middle.
#include <gtest/gtest.h>

#include <random>

#include "codec_test_support.h"
#include "util/data/little_endian.h"

namespace {

const size_t LARGE = 300000;  // well above the size that brings in the second chain

Bytes random_bytes(size_t size, uint32_t seed, uint32_t distinct) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = uint8_t(random() % distinct);
    return bytes;
}

Bytes repeated_text(size_t size) {
    const std::string text = "vec4 color = texture2D(tex, uv) * 0.5;\n";
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(text[i % text.size()]);
    return bytes;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

size_t payload_bytes(const Bytes& stream) { return stream.size() - 16 - 5 * read_u32_le(stream.data() + 4); }

TEST(HuffmanTwoChains, ChainsThatNeverMeetStillDecodeCorrectly) {
    // Eight equally likely bytes get 3-bit codes. The second chain starts on a byte boundary in
    // the middle of the payload; when that bit is not a multiple of 3 it never lands on a true
    // code boundary, and the first chain has to decode everything itself.
    Bytes input;
    size_t size = LARGE;
    for (;; ++size) {
        input = random_bytes(size, 9, 8);
        const size_t count = input.size();
        // Equal weights make every code 3 bits: the payload length is known in advance.
        const size_t payload = count * 3 / 8 + 1;
        if ((payload / 2 * 8) % 3 != 0) break;
    }
    HuffmanCodec codec;
    const Bytes stream = encode_bytes(input, codec);
    for (int value = 0; value < 8; ++value) ASSERT_EQ(codec.code_of(uint8_t(value)).length, 3u);
    ASSERT_NE(payload_bytes(stream) / 2 * 8 % 3, 0u);
    const Decoded decoded = decode_bytes(stream);
    ASSERT_EQ(decoded.status, HuffmanStatus::ok);
    EXPECT_TRUE(decoded.output == input);
}

// With halves of different density the chains finish their halves at different times: the
// second has decoded only part of its half when the first reaches the middle, and decoding
// continues from where the second stopped.
TEST(HuffmanTwoChains, UnevenHalvesDecodeCorrectly) {
    const Bytes sparse = random_bytes(LARGE, 3, 256);
    const Bytes dense = repeated_text(LARGE * 4);
    for (const Bytes& input : {concat(sparse, dense), concat(dense, sparse)}) {
        const Decoded decoded = decode_bytes(encode_bytes(input));
        ASSERT_EQ(decoded.status, HuffmanStatus::ok);
        EXPECT_TRUE(decoded.output == input);
    }
}

TEST(HuffmanTwoChains, DamageBeyondTheMiddleIsReported) {
    const Bytes input = concat(repeated_text(LARGE), random_bytes(LARGE, 4, 256));
    const Bytes stream = encode_bytes(input);

    Bytes cut = stream;
    cut.resize(stream.size() - payload_bytes(stream) / 5);
    EXPECT_EQ(decode_bytes(cut).status, HuffmanStatus::payload_past_end);

    Bytes overlong = stream;
    write_u32_le(overlong.data() + 8, uint32_t(input.size() + 1000));
    EXPECT_EQ(decode_bytes(overlong).status, HuffmanStatus::payload_past_end);
}

}  // namespace
