/*
 * Builds container bytes in memory. Chunks are appended to a raw body, and the finished body is
 * then Huffman-encoded behind the file header.
 */
#include <memory>

#include "util/data/container_format.h"
#include "util/data/container_image.h"
#include "util/data/huffman.h"

void append_chunk(std::vector<uint8_t>& body, const std::string& name, const uint8_t* data, uint32_t size) {
    // The header comes first, then the name bytes without a terminator, then the data, which is
    // the order split_container_body reads them in.
    const ChunkHeader header = chunk_header(uint32_t(name.size()), size);
    body.insert(body.end(), header.begin(), header.end());
    body.insert(body.end(), name.begin(), name.end());
    body.insert(body.end(), data, data + size);
}

std::vector<uint8_t> compress_container_body(const std::vector<uint8_t>& body) {
    const ContainerHeader header = container_header();
    std::vector<uint8_t> image(header.begin(), header.end());
    // Room for the codec's largest stream for this body is reserved after the header, then cut
    // back to the size that encode reports.
    image.resize(header.size() + HuffmanCodec::max_stream_size(body.size()));
    uint32_t stream_size = 0;
    auto codec = std::make_unique<HuffmanCodec>();
    codec->encode(image.data() + header.size(), stream_size, body.data(), uint32_t(body.size()));
    image.resize(header.size() + stream_size);
    return image;
}
