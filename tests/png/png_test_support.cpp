/*
 * Builds and reads PNG files for the decoder tests. encode_with_libpng packs samples into rows and
 * writes them through libpng with the chosen palette, keys, filters and zlib settings.
 * read_with_libpng reads a file twice through libpng, once expanded to 8-bit RGBA for its colours
 * and once packed only, for the file's own samples or indices. png_file, ihdr_chunk,
 * zlib_compress, zlib_header and DeflateWriter assemble files and deflate streams by hand,
 * including damaged ones, and stated_header reads an IHDR as written. Each libpng routine catches
 * any exception, destroys its libpng structures and rethrows.
 */
#include "png_test_support.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace {

// Warnings are discarded; errors go to throw_png_error.
void ignore_warning(png_structp, png_const_charp) {}

// Samples per pixel for each PNG colour type, counting a palette pixel as one index; any other
// type throws.
int channels_of(int colour_type) {
    switch (colour_type) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 3:
        return 1;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        throw std::invalid_argument("colour type");
    }
}

// Packs samples into rows of the file's layout, most significant bits first.
std::vector<Bytes> packed_rows(const PngPicture& picture) {
    const int channels = channels_of(picture.colour_type);
    const size_t row_bits = size_t(picture.width) * channels * picture.bit_depth;
    // Rows start zeroed so sub-byte samples can be ORed in and row bytes round up: 37 pixels of
    // 1-bit grey take 37 bits, so 5 bytes whose last three bits stay zero.
    std::vector<Bytes> rows(picture.height, Bytes((row_bits + 7) / 8, 0));
    for (uint32_t y = 0; y < picture.height; ++y) {
        size_t bit = 0;
        for (size_t i = 0; i < size_t(picture.width) * channels; ++i, bit += picture.bit_depth) {
            // Samples are row-major with channels interleaved.
            const uint16_t sample = picture.samples[y * size_t(picture.width) * channels + i];
            Bytes& row = rows[y];
            if (picture.bit_depth == 16) {
                // 16-bit samples are stored big-endian.
                row[bit / 8] = uint8_t(sample >> 8);
                row[bit / 8 + 1] = uint8_t(sample);
            } else if (picture.bit_depth == 8) {
                row[bit / 8] = uint8_t(sample);
            } else {
                // Left-aligns the sample at its bit position: a 4-bit sample at bit 0 shifts by 4
                // into the high nibble, at bit 4 by 0; a 1-bit sample at bit 3 shifts by 4.
                row[bit / 8] |= uint8_t(sample << (8 - picture.bit_depth - bit % 8));
            }
        }
    }
    return rows;
}

// Runs one libpng read with `transform` applied before the update; returns rows and channels.
template <typename Transform>
std::vector<Bytes> libpng_rows(const Bytes& file, Transform transform, uint32_t& width, uint32_t& height,
                               int& channels, int& bit_depth) {
    // Runs one full libpng read from memory and reports the transformed row width, height,
    // channels and depth through the references.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, throw_png_error, ignore_warning);
    png_infop info = png_create_info_struct(png);
    std::vector<Bytes> rows;
    try {
        PngMemoryReader reader{&file, 0};
        read_png_from_memory(png, reader);
        png_read_info(png, info);
        // transform runs after png_read_info and, with interlace handling, before
        // png_read_update_info, so the reported sizes and rowbytes describe the transformed rows
        // and Adam7 files come back as full rows.
        transform(png, info);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        channels = png_get_channels(png, info);
        bit_depth = png_get_bit_depth(png, info);
        // One buffer per row, png_get_rowbytes long.
        rows.assign(height, Bytes(png_get_rowbytes(png, info)));
        std::vector<png_bytep> pointers;
        for (Bytes& row : rows) pointers.push_back(row.data());
        png_read_image(png, pointers.data());
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return rows;
}

}  // namespace

Bytes encode_with_libpng(const PngPicture& picture, const PngCompression& compression) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, throw_png_error, ignore_warning);
    png_infop info = png_create_info_struct(png);
    Bytes file;
    try {
        write_png_to_memory(png, file);
        png_set_IHDR(png, info, picture.width, picture.height, picture.bit_depth, picture.colour_type,
                     picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> palette;
        // Palette bytes are read as RGB triples; a trailing partial triple is ignored, and an
        // empty palette writes no PLTE.
        for (size_t i = 0; i + 2 < picture.palette.size(); i += 3)
            palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
        if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (picture.transparency) {
            png_color_16 key{};
            // key[0] serves as both the grey and the red key.
            key.gray = key.red = picture.key[0];
            key.green = picture.key[1];
            key.blue = picture.key[2];
            // Palettes take the tRNS bytes as given; other types take the colour key.
            if (picture.colour_type == 3)
                png_set_tRNS(png, info, picture.palette_trns.data(), int(picture.palette_trns.size()),
                             nullptr);
            else
                png_set_tRNS(png, info, nullptr, 0, &key);
        }
        // Filters 0 leaves libpng's own filter choice.
        if (compression.filters != 0) png_set_filter(png, 0, compression.filters);
        png_set_compression_level(png, compression.level);
        png_set_compression_strategy(png, compression.strategy);
        png_set_compression_window_bits(png, compression.window_bits);
        png_write_info(png, info);
        std::vector<Bytes> rows = packed_rows(picture);
        std::vector<png_bytep> pointers;
        for (Bytes& row : rows) pointers.push_back(row.data());
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return file;
}

LibpngReading read_with_libpng(const Bytes& file) {
    LibpngReading reading;
    int depth = 0;
    const std::vector<Bytes> colour_rows = libpng_rows(
        file,
        [](png_structp png, png_infop) {
            // Expansion turns palettes into RGB, widens low grey depths to 8 bits and tRNS into
            // alpha; 16-bit samples drop to 8; grey becomes RGB; 0xff alpha is added where
            // missing, so every layout should yield 4 channels of 8 bits.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        },
        reading.width, reading.height, reading.channels, depth);
    if (reading.channels != 4 || depth != 8) throw std::runtime_error("libpng gave no RGBA");
    // Only RGB is kept; libpng's alpha is dropped, and expected_rgba derives alpha from the
    // samples instead.
    for (const Bytes& row : colour_rows)
        for (uint32_t x = 0; x < reading.width; ++x)
            reading.rgb.insert(reading.rgb.end(), &row[x * 4], &row[x * 4 + 3]);

    // Packing alone gives one byte per sub-8-bit sample and changes nothing else; this pass
    // overwrites width, height, channels and depth with the file's own values.
    const std::vector<Bytes> sample_rows = libpng_rows(
        file, [](png_structp png, png_infop) { png_set_packing(png); }, reading.width, reading.height,
        reading.channels, depth);
    // Each row yields width * channels samples; 16-bit samples are joined from big-endian byte
    // pairs.
    for (const Bytes& row : sample_rows) {
        const size_t count = size_t(reading.width) * reading.channels;
        for (size_t i = 0; i < count; ++i)
            reading.samples.push_back(depth == 16 ? uint16_t(row[2 * i] << 8 | row[2 * i + 1]) : row[i]);
    }
    return reading;
}

std::vector<uint16_t> test_samples(uint32_t width, uint32_t height, int channels, int bit_depth,
                                   uint32_t seed) {
    // The largest sample of the depth: 1, 15, 255 or 65535.
    const uint32_t top = bit_depth == 16 ? 0xffff : (1u << bit_depth) - 1;
    std::vector<uint16_t> samples;
    uint32_t state = seed * 2654435761u + 1;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Pixel (0,0) lies on diagonal 0, so the first pixel always gets the fixed values that
            // picture_for uses as keys.
            const uint32_t diagonal = (x + 2 * y) % 5;
            for (int c = 0; c < channels; ++c) {
                // The xorshift state advances once per sample on every path, so each sample
                // depends only on the seed and its position.
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                // The same value on one diagonal in five, a near miss (lowest bit, or one
                // channel) on the next, and smooth gradients with a little noise elsewhere.
                const uint32_t fixed = (0x5a5a + 0x2828u * c) & top;
                // The gradient is scaled by top / 255 + 1, which is 258 for 16-bit and 1
                // otherwise; masking by top then wraps low depths. For 8-bit at x=2, y=0, c=0 it
                // is 18 plus noise of 0 to 7.
                uint32_t value;
                if (diagonal == 0)
                    value = fixed;
                else if (diagonal == 1)
                    value = c == int(y % channels) ? fixed ^ 1 : fixed;
                else
                    value = (x * 9 + y * 5 + c * 60 + (state & 7)) * (top / 255 + 1);
                samples.push_back(uint16_t(value & top));
            }
        }
    }
    return samples;
}

Bytes png_file(const std::vector<Chunk>& chunks) {
    // The fixed 8-byte PNG signature.
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Chunk& chunk : chunks) {
        const uint32_t length = uint32_t(chunk.data.size());
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(uint8_t(length >> shift));
        Bytes typed(chunk.type.begin(), chunk.type.end());
        typed.insert(typed.end(), chunk.data.begin(), chunk.data.end());
        file.insert(file.end(), typed.begin(), typed.end());
        // The CRC covers type and data but not the length, as PNG requires, so hand-built files
        // carry valid CRCs.
        const uint32_t crc = uint32_t(crc32(0, typed.data(), uInt(typed.size())));
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(uint8_t(crc >> shift));
    }
    return file;
}

Chunk ihdr_chunk(uint32_t width, uint32_t height, int bit_depth, int colour_type, int interlace) {
    Bytes data;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(uint8_t(value >> shift));
    // Width and height are big-endian; compression and filter method are always 0.
    data.insert(data.end(), {uint8_t(bit_depth), uint8_t(colour_type), 0, 0, uint8_t(interlace)});
    return {"IHDR", data};
}

// Splits a packed buffer into rows of row_bytes and prefixes each with filter type 0.
Bytes filtered_rows_none(const Bytes& packed_rows, size_t row_bytes) {
    Bytes out;
    for (size_t at = 0; at < packed_rows.size(); at += row_bytes) {
        out.push_back(0);
        out.insert(out.end(), packed_rows.begin() + long(at), packed_rows.begin() + long(at + row_bytes));
    }
    return out;
}

Bytes zlib_compress(const Bytes& data, int level, int strategy, int window_bits) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, window_bits, 8, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound plus 16 spare bytes lets one deflate call with Z_FINISH produce the whole
    // stream; any result other than Z_STREAM_END throws.
    Bytes out(deflateBound(&stream, uLong(data.size())) + 16);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    // Shrinks the buffer to the bytes actually written.
    out.resize(stream.total_out);
    return out;
}

Bytes zlib_inflate(const Bytes& stream_bytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw std::runtime_error("inflateInit");
    Bytes out;
    Bytes piece(65536);
    stream.next_in = const_cast<Bytef*>(stream_bytes.data());
    stream.avail_in = uInt(stream_bytes.size());
    int result = Z_OK;
    // Inflates in 64 KiB pieces while inflate returns Z_OK; a stream that ends early or is damaged
    // leaves the loop with another code and throws.
    while (result == Z_OK) {
        stream.next_out = piece.data();
        stream.avail_out = uInt(piece.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), piece.begin(), piece.end() - stream.avail_out);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib could not read the stream");
    return out;
}

// Deflate packs values least significant bit first: bit i of value goes to the next free bit of
// buffer_, and each full byte is appended to bytes_.
void DeflateWriter::bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        buffer_ |= ((value >> i) & 1u) << count_;
        if (++count_ == 8) {
            bytes_.push_back(uint8_t(buffer_));
            buffer_ = 0;
            count_ = 0;
        }
    }
}

void DeflateWriter::code(uint32_t code, int length) {
    // Huffman codes are sent most significant bit first, one bit at a time.
    for (int i = length - 1; i >= 0; --i) bits((code >> i) & 1u, 1);
}

void DeflateWriter::fixed_literal(int byte) {
    // Fixed codes: literals 0 to 143 are 8-bit codes from 0x30, and 144 to 255 are 9-bit codes
    // from 0x190.
    if (byte < 144)
        code(0x30 + uint32_t(byte), 8);
    else
        code(0x190 + uint32_t(byte - 144), 9);
}

// End of block, symbol 256, is the 7-bit all-zero code.
void DeflateWriter::fixed_end() { code(0, 7); }

void DeflateWriter::fixed_match(int length, int distance) {
    static const int length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int distance_base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                          33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    // Picks the largest length base not above length; symbols 257 to 279 have 7-bit codes (symbol
    // - 256), 280 onwards 8-bit codes from 0xc0. Length 4 at distance 3: index 1, symbol 258, code
    // 2 in 7 bits; distance index 2, code 2 in 5 bits, no extra bits.
    int l = 28;
    while (length_base[l] > length) --l;
    const int symbol = 257 + l;
    if (symbol < 280)
        code(uint32_t(symbol - 256), 7);
    else
        code(uint32_t(0xc0 + symbol - 280), 8);
    // Extra bits follow the code, least significant first.
    bits(uint32_t(length - length_base[l]), length_extra[l]);
    int d = 29;
    while (distance_base[d] > distance) --d;
    code(uint32_t(d), 5);
    bits(uint32_t(distance - distance_base[d]), distance_extra[d]);
}

Bytes DeflateWriter::finish() {
    Bytes out = bytes_;
    // A partial last byte is padded with zero high bits; the writer's own state is left unchanged.
    if (count_ != 0) out.push_back(uint8_t(buffer_));
    return out;
}

Bytes zlib_header(int cinfo) {
    // CMF is method 8 (deflate) with cinfo in the high nibble; FLG makes CMF * 256 + FLG a
    // multiple of 31. For cinfo 7, CMF is 120, 30720 % 31 = 30, so FLG is 1.
    const int cmf = cinfo << 4 | 8;
    const int flg = 31 - (cmf * 256) % 31;
    // If CMF * 256 is already a multiple of 31 the formula gives 31, replaced by 0.
    return {uint8_t(cmf), uint8_t(flg == 31 ? 0 : flg)};
}

StatedHeader stated_header(const Bytes& file) {
    StatedHeader stated;
    // Too short for the signature plus one chunk length and type gives present false.
    if (file.size() < 8 + 8) return stated;
    const auto u32 = [&](size_t at) {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 |
               file[at + 3];
    };
    const size_t length = u32(8);
    // The first chunk must be named IHDR and state a length of at least 13.
    if (std::memcmp(&file[12], "IHDR", 4) != 0 || length < 13 || length > file.size() - 16 - 4) return stated;
    stated.present = true;
    // Fields are read at fixed offsets (width 16, height 20, single bytes 24 to 28) with no
    // judgement of their values.
    stated.width = u32(16);
    stated.height = u32(20);
    stated.bit_depth = file[24];
    stated.colour_type = file[25];
    stated.compression = file[26];
    stated.filter = file[27];
    stated.interlace = file[28];
    return stated;
}
