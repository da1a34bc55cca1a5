/*
 * Fills the fixed header arrays: the magic text with its zero byte, followed either by the two
 * version bytes or by the two little-endian lengths.
 */
#include "util/data/container_format.h"

#include <algorithm>

#include "util/data/little_endian.h"

ContainerHeader container_header() {
    ContainerHeader header{};
    // The size comes from sizeof, so the text's zero byte is copied too.
    std::copy_n(CONTAINER_HEADER_TEXT, CONTAINER_HEADER_TEXT_SIZE, header.begin());
    header[CONTAINER_HEADER_TEXT_SIZE] = CONTAINER_VERSION_MAJOR;
    header[CONTAINER_HEADER_TEXT_SIZE + 1] = CONTAINER_VERSION_MINOR;
    return header;
}

ChunkHeader chunk_header(uint32_t name_length, uint32_t data_size) {
    ChunkHeader header{};
    std::copy_n(CHUNK_MAGIC, CHUNK_MAGIC_SIZE, header.begin());
    write_u32_le(header.data() + CHUNK_NAME_LENGTH_OFFSET, name_length);
    write_u32_le(header.data() + CHUNK_SIZE_OFFSET, data_size);
    return header;
}
