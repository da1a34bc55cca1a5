#pragma once
// Encoding and decoding through exactly sized heap buffers, so the sanitizer sees any access
// outside them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/data/huffman.h"

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes encode_bytes(const Bytes& input, HuffmanCodec& codec) {
    Bytes stream(HuffmanCodec::max_stream_size(input.size()));
    uint32_t size = 0;
    codec.encode(stream.data(), size, input.data(), uint32_t(input.size()));
    stream.resize(size);
    stream.shrink_to_fit();
    return stream;
}

inline Bytes encode_bytes(const Bytes& input) {
    auto codec = std::make_unique<HuffmanCodec>();
    return encode_bytes(input, *codec);
}

struct Decoded {
    HuffmanStatus status;
    Bytes output;
};

inline Decoded decode_bytes(const Bytes& stream) {
    // A copy of exactly the stream's length: a read past it is a heap overflow.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[stream.size()]);
    std::copy(stream.begin(), stream.end(), exact.get());
    const uint32_t size = HuffmanCodec::uncompressed_size(exact.get(), stream.size());
    std::unique_ptr<uint8_t[]> output(new uint8_t[size]);
    uint32_t written = 12345;
    auto codec = std::make_unique<HuffmanCodec>();
    const HuffmanStatus status = codec->decode(output.get(), written, exact.get(), stream.size());
    return Decoded{status, Bytes(output.get(), output.get() + written)};
}
