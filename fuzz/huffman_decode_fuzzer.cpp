// Any byte string as a stream: decode must stay inside its buffers and keep its promises. The same
// bytes as plain input must also survive an encode/decode round trip.
#include <cstdint>
#include <cstring>
#include <memory>

#include "util/data/huffman.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void decode_as_stream(HuffmanCodec& codec, const uint8_t* data, size_t size) {
    const uint32_t promised = HuffmanCodec::uncompressed_size(data, size);
    std::unique_ptr<uint8_t[]> output(new uint8_t[promised]);
    uint32_t written = 1;
    const HuffmanStatus status = codec.decode(output.get(), written, data, size);
    check(status == HuffmanStatus::ok ? written == promised : written == 0);
}

void round_trip(HuffmanCodec& codec, const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> stream(new uint8_t[HuffmanCodec::max_stream_size(size)]);
    uint32_t stream_size = 0;
    codec.encode(stream.get(), stream_size, data, uint32_t(size));
    check(stream_size <= HuffmanCodec::max_stream_size(size));
    std::unique_ptr<uint8_t[]> output(new uint8_t[size]);
    uint32_t written = 0;
    check(codec.decode(output.get(), written, stream.get(), stream_size) == HuffmanStatus::ok);
    check(written == size && std::memcmp(output.get(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HuffmanCodec codec;
    decode_as_stream(codec, data, size);
    round_trip(codec, data, size);
    return 0;
}
