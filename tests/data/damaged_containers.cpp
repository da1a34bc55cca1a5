/*
 * Builds the damaged container images, each with the exact message the reader must give. Most
 * cases start from the one sound image and cut it short or overwrite a field of its compressed
 * stream, so the failure lies in the header, the frequency table or the payload. Others pack a
 * malformed chunk list with compress_container_body, so decompression succeeds and the chunk
 * parser meets the damage. Offsets count from STREAM: the stream's magic at 0, its symbol count at
 * 4, its decoded size at 8, and five-byte table rows from 16.
 */
#include "damaged_containers.h"

#include <memory>

#include "util/data/container_format.h"
#include "util/data/container_image.h"
#include "util/data/huffman.h"
#include "util/data/little_endian.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// By the cases below, the header text with its zero fills bytes 0 to 18, the major version is byte
// 19 and the minor byte 20; the stream follows them.
const size_t STREAM = CONTAINER_HEADER_SIZE;  // where the compressed stream starts

Bytes chunk(const std::string& name, const std::string& data) {
    Bytes body;
    append_chunk(body, name, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
    return body;
}

// Only the header text and the two version bytes, with no stream at all, so a wrong version must
// be reported before the missing body is noticed.
Bytes header_with_version(uint8_t major, uint8_t minor) {
    Bytes image = bytes_of(std::string(CONTAINER_HEADER_TEXT, CONTAINER_HEADER_TEXT_SIZE));
    image.push_back(major);
    image.push_back(minor);
    return image;
}

// Overwrites one little-endian 32-bit field of the stream, at `offset` from the stream's start.
Bytes with_stream_u32(Bytes image, size_t offset, uint32_t value) {
    write_u32_le(image.data() + STREAM + offset, value);
    return image;
}

Bytes truncated(Bytes image, size_t size) {
    image.resize(size);
    return image;
}

// 256 rows whose merged weights wrap around 32 bits, making a chain 255 levels deep.
Bytes wrapping_weights_container() {
    Bytes image = header_with_version(0, 2);
    Bytes stream = bytes_of("HUFF");
    // 16 header bytes, 256 rows of a 32-bit weight and a symbol byte, and one payload byte: 16 +
    // 1280 + 1 = 1297 bytes.
    stream.resize(16 + 256 * 5 + 1);
    write_u32_le(stream.data() + 4, 256);
    // One decoded byte declared; bytes 12 to 15 stay zero.
    write_u32_le(stream.data() + 8, 1);
    for (int row = 0; row < 256; ++row) {
        write_u32_le(stream.data() + 16 + row * 5, 0xFFFFFFFFu);
        // Each byte value appears once, in row order.
        stream[16 + row * 5 + 4] = uint8_t(row);
    }
    return concat(image, stream);
}

// A chunk header claiming `name_length` name bytes and `size` data bytes, followed by `rest`.
Bytes raw_chunk(uint32_t name_length, uint32_t size, const std::string& rest) {
    // The header's lengths are taken as given and need not match `rest`, so a chunk can claim more
    // name or data than actually follows.
    const ChunkHeader header = chunk_header(name_length, size);
    return concat(Bytes(header.begin(), header.end()), bytes_of(rest));
}

}  // namespace

std::vector<uint8_t> one_entry_container() {
    return compress_container_body(chunk("data/a.txt", "hello world"));
}

std::vector<DamagedContainer> damaged_containers() {
    const Bytes sound = one_entry_container();
    // The table cut uses the symbol count the sound image really holds, so the image ends one byte
    // before its last row is complete.
    const uint32_t symbols = read_u32_le(sound.data() + STREAM + 4);
    // 524288 zero bytes, sized for the 0.5 MB that the bad chunk magic case expects in its report.
    const Bytes half_megabyte = chunk("data/zeros.bin", std::string(524288, '\0'));
    // The 36 in payload_cut_short is the sound image's decoded body: a 15-byte chunk header (seven
    // bytes of magic, as the 15-byte bad-magic body shows, then 8 bytes for the two lengths) plus
    // 10 name and 11 data bytes. The cut-short headers give only 10 or 3 of those 15 bytes.
    // data_past_end has 4 data bytes where 100 are claimed; in data_size_wraps the name ends at
    // byte 25, and 25 + 0xFFFFFFF8 wraps to 17 in 32-bit arithmetic.
    return {
        {"shorter_than_header", bytes_of("Tarvolin D"), "Failed to read header!"},
        {"wrong_header_text", concat(bytes_of(std::string("Tarvolin Data Fils", 19)), {0, 2}),
         "Unrecognized datafile header: Tarvolin Data Fils"},
        {"header_text_without_zero", bytes_of("Tarvolin Data FilesXYZ"),
         "Unrecognized datafile header: Tarvolin Data Files"},
        {"no_major_version", truncated(sound, 19), "Failed to read major version!"},
        {"no_minor_version", truncated(sound, 20), "Failed to read minor version!"},
        {"version_0_3", header_with_version(0, 3), "Expected datafile format 0.2, got 0.3"},
        {"version_1_2", header_with_version(1, 2), "Expected datafile format 0.2, got 1.2"},
        {"no_body", truncated(sound, STREAM), "Compressed datafile body is too short for its header!"},
        {"body_shorter_than_stream_header", truncated(sound, STREAM + 10),
         "Compressed datafile body is too short for its header!"},
        {"body_magic",
         [&] {
             Bytes b = sound;
             // Byte 3 of the stream magic, turning HUFF into HUFX.
             b[STREAM + 3] = 'X';
             return b;
         }(),
         "Unrecognized compressed body header: HUFX, expected HUFF"},
        {"symbol_count_300", with_stream_u32(sound, 4, 300),
         "Compressed datafile body lists 300 symbols, at most 256 are possible!"},
        {"table_past_end", truncated(sound, STREAM + 16 + 5 * symbols - 1),
         "Frequency table of the compressed datafile body runs past the end of the file!"},
        {"payload_cut_short", truncated(sound, sound.size() - 2),
         "Compressed datafile body ends before its 36 bytes are decoded!"},
        {"size_beyond_payload", with_stream_u32(sound, 8, 100000),
         "Compressed datafile body ends before its 100000 bytes are decoded!"},
        {"wrapping_weights", wrapping_weights_container(),
         "Frequency table of the compressed datafile body makes no usable code tree!"},
        {"chunk_magic_after_half_a_megabyte",
         compress_container_body(concat(half_megabyte, bytes_of(std::string("TRVDFX\0abcdefgh", 15)))),
         "Unrecognized chunk header: TRVDFX. \nRead 1 chunks, 0.5 MB before this\n"},
        {"chunk_magic_without_zero", compress_container_body(bytes_of("TRVDFCXXXXXXXXXXXXX")),
         "Unrecognized chunk header: TRVDFCX. \nRead 0 chunks, 0 MB before this\n"},
        {"chunk_header_cut_short",
         compress_container_body(
             concat(chunk("data/a.txt", "hello"), bytes_of(std::string("TRVDFC\0abc", 10)))),
         "Chunk header runs past the end of the datafile after 1 chunks!"},
        {"less_than_a_chunk_magic",
         compress_container_body(concat(chunk("data/a.txt", "hello"), bytes_of("TRV"))),
         "Chunk header runs past the end of the datafile after 1 chunks!"},
        {"name_past_end", compress_container_body(raw_chunk(100, 0, "data/")),
         "Filename of chunk 1 runs past the end of the datafile!"},
        {"data_past_end", compress_container_body(raw_chunk(10, 100, "data/a.txtabcd")),
         "Data of data/a.txt runs past the end of the datafile!"},
        {"data_size_wraps", compress_container_body(raw_chunk(10, 0xFFFFFFF8u, "data/a.txtabcd")),
         "Data of data/a.txt runs past the end of the datafile!"},
    };
}
