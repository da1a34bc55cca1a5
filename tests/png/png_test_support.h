#pragma once
// Independent PNG and zlib tooling for the decoder tests: libpng and zlib encode the corpus and
// give the reference pixels; a chunk assembler and a deflate bit writer make damaged files.
#include <cstdint>
#include <string>
#include <vector>

#include "png_memory.h"

using Bytes = std::vector<uint8_t>;

// An image for libpng to write. `samples` holds, per pixel top row first, one value per channel
// (palette indices for colour type 3).
struct PngPicture {
    int colour_type = 0;
    int bit_depth = 8;
    uint32_t width = 1, height = 1;
    bool interlaced = false;
    std::vector<uint16_t> samples;
    std::vector<uint8_t> palette;       // RGB triples
    bool transparency = false;          // write tRNS
    std::vector<uint8_t> palette_trns;  // tRNS bytes of a palette image
    uint16_t key[3] = {0, 0, 0};        // tRNS grey (key[0]) or RGB values
};

struct PngCompression {
    int filters = 0;  // libpng PNG_FILTER_* mask; 0 = libpng's choice
    int level = 6;
    int strategy = 0;  // Z_DEFAULT_STRATEGY
    int window_bits = 15;
};

Bytes encode_with_libpng(const PngPicture& picture, const PngCompression& compression);

// libpng's reading of a file: colours as 8-bit RGB (palette looked up, grey spread, 16-bit cut
// to the high byte) and the raw samples, both deinterlaced, top row first.
struct LibpngReading {
    uint32_t width = 0, height = 0;
    int channels = 0;
    Bytes rgb;
    std::vector<uint16_t> samples;
};
LibpngReading read_with_libpng(const Bytes& file);

// Samples made to exercise every filter: gradients, noise and repeats; every 5th pixel on a
// diagonal takes `key`-like values so transparency keys match somewhere.
std::vector<uint16_t> test_samples(uint32_t width, uint32_t height, int channels, int bit_depth,
                                   uint32_t seed);

// A PNG file from chunks, with correct CRCs unless a test spoils them.
struct Chunk {
    std::string type;
    Bytes data;
};
Bytes png_file(const std::vector<Chunk>& chunks);
Chunk ihdr_chunk(uint32_t width, uint32_t height, int bit_depth, int colour_type, int interlace = 0);
Bytes filtered_rows_none(const Bytes& packed_rows, size_t row_bytes);  // prefixes filter byte 0

Bytes zlib_compress(const Bytes& data, int level = 6, int strategy = 0, int window_bits = 15);
Bytes zlib_inflate(const Bytes& stream);  // zlib's own reading, the reference

// Deflate bits, least significant first; Huffman codes most significant first.
class DeflateWriter {
public:
    void bits(uint32_t value, int count);
    void code(uint32_t code, int length);
    // A fixed-code literal byte, end of block, or match.
    void fixed_literal(int byte);
    void fixed_end();
    void fixed_match(int length, int distance);
    Bytes finish();  // pads to a byte

private:
    Bytes bytes_;
    uint32_t buffer_ = 0;
    int count_ = 0;
};
// The zlib header bytes for a window of 2^(cinfo + 8), with valid check bits.
Bytes zlib_header(int cinfo);

// The IHDR fields a file states, read apart from the decoder: `present` only when the first chunk
// is a whole IHDR (13 data bytes or more, its CRC included).
struct StatedHeader {
    bool present = false;
    uint32_t width = 0, height = 0;
    int bit_depth = 0, colour_type = 0, compression = 0, filter = 0, interlace = 0;
};
StatedHeader stated_header(const Bytes& file);
