// Writes starting inputs for the fuzz harnesses: real streams and containers from the encoder,
// MIDI files in the subset the score parser reads, small PNG files in every layout the decoder
// reads, compressed by zlib in several ways, small TGA, BMP and JPEG images, COLLADA documents and containers
// of compiled scenes. Usage: fuzz_seed_corpus OUTPUT_FOLDER
//        (creates huffman_decode/, container_parse/, midi_parse/, png_decode/, tga_decode/,
//        bmp_decode/, jpeg_decode/, collada_parse/ and compiled_scene/)
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "collada_documents.h"
#include "compiled_scene_seeds.h"
#include "image_seeds.h"
#include "midi_bytes.h"
#include "util/data/container_image.h"
#include "util/data/huffman.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The buffer is sized by max_stream_size so that encode has room for any input, then trimmed to
// the length encode reports through size.
Bytes encode(const Bytes& input) {
    Bytes stream(HuffmanCodec::max_stream_size(input.size()));
    uint32_t size = 0;
    auto codec = std::make_unique<HuffmanCodec>();
    codec->encode(stream.data(), size, input.data(), uint32_t(input.size()));
    stream.resize(size);
    return stream;
}

// Each seed goes to folder/seed-N. An empty seed skips fwrite, because fwrite of one zero-sized
// item returns 0 and would read as a failure. A failed fclose also counts, since buffered bytes
// may only be written there.
bool write_seed(const std::string& folder, int number, const Bytes& bytes) {
    const std::string path = folder + "/seed-" + std::to_string(number);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

// Since 37 is odd, i * 37 mod 256 meets every byte value once per 256 steps, so all_values holds
// each value twice (i = 7 gives 259, stored as 3).
std::vector<Bytes> plain_inputs() {
    Bytes all_values;
    for (int i = 0; i < 512; ++i) all_values.push_back(uint8_t(i * 37));
    Bytes skewed;
    // Counts grow as 1, 2, 4, 7, 11, 17, … up to 472 for 'a' through 'n', so the symbol
    // frequencies are uneven and the codec must build codes of differing lengths. The list also
    // starts with an empty input.
    for (int symbol = 0, count = 1; symbol < 14; ++symbol, count = count * 3 / 2 + 1)
        skewed.insert(skewed.end(), size_t(count), uint8_t('a' + symbol));
    return {{},
            bytes_of("aaaa"),
            bytes_of("aaaabbc"),
            bytes_of("uniform sampler2D tex;\nvoid main() { gl_FragColor = texture2D(tex, uv); }\n"),
            all_values,
            skewed};
}

// The entries are appended in the given order, and the body is then compressed into a whole
// container file.
Bytes container_of(const std::vector<std::pair<std::string, std::string>>& files) {
    Bytes body;
    for (const auto& [name, data] : files)
        append_chunk(body, name, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
    return compress_container_body(body);
}

// Scores that use every event the parser reads.
std::vector<Bytes> midi_files() {
    using namespace midi_bytes;
    // The byte triple has no status byte, so the parser must reuse the previous channel event's
    // status. Controller, pitch-bend, key-pressure and channel-pressure events follow, so the
    // parser also meets events it reads past.
    const Bytes drums = join({track_name("Drums"),
                              note_on(0, 36),
                              note_off(96, 36),
                              note_on(48, 38, 90, 9),
                              {0x30, 38, 0},  // running status
                              event(0, {0xB0, 7, 100}),
                              event(0, {0xE0, 0, 64}),
                              event(0, {0xA0, 38, 5}),
                              event(0, {0xD0, 3}),
                              end_of_track()});
    const Bytes conductor = join({meta(0, 0x01, text("text")), meta(0, 0x02, text("(c)")), tempo(413793),
                                  time_signature(), meta(0, 0x59, {0, 0}), end_of_track()});
    return {
        file(96, {join({note_on(0, 60), note_off(96, 60)})}),
        file(480, {conductor, drums, join({track_name("Bass"), note_on(0, 36), note_on(1000000, 36, 0)})}),
    };
}

// Window bits from 8 to 15 give a zlib-wrapped stream, which PNG requires, and 9 or 10 give a
// small window. An init failure returns an empty stream.
Bytes zlib_stream(const Bytes& data, int level, int strategy, int window_bits) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, window_bits, 8, strategy) != Z_OK) return {};
    // deflateBound plus a margin lets Z_FINISH finish in this single call, and total_out then
    // gives the stream's length.
    Bytes out(deflateBound(&stream, uLong(data.size())) + 16);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// PNG stores lengths and sizes big-endian.
void append_be32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// A chunk is laid out as length, four-byte type, data, then a CRC-32 taken over the type and data
// together but not the length.
void append_png_chunk(Bytes& file, const char* type, const Bytes& data) {
    append_be32(file, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    append_be32(file, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// The first three fields go into IHDR; the last three are handed to deflateInit2 as level,
// strategy and window bits.
struct PngSeed {
    uint8_t colour_type, bit_depth, interlace;
    int level, strategy, window_bits;
};

// A small picture with every filter type in turn; interlaced files carry their rows pass by pass.
Bytes png_seed(const PngSeed& seed) {
    const uint32_t width = 7, height = 5;
    // PNG colour type 2 is RGB, 4 is grey with alpha and 6 is RGBA; grey (0) and palette (3) use
    // one sample per pixel.
    const unsigned channels = seed.colour_type == 2   ? 3
                              : seed.colour_type == 4 ? 2
                              : seed.colour_type == 6 ? 4
                                                      : 1;
    const unsigned bits = channels * seed.bit_depth;
    // Adam7 passes as x start, y start, x step, y step. For 7×5 the passes hold 1, 1, 2, 4, 4, 9
    // and 14 pixels, which add up to 35.
    static const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const uint32_t single[1][4] = {{0, 0, 1, 1}};
    const auto& grid = seed.interlace ? passes : single;
    const int pass_count = seed.interlace ? 7 : 1;
    Bytes rows;
    uint8_t filter = 0, value = 17;
    for (int pass = 0; pass < pass_count; ++pass) {
        // This is a ceiling division over the pixels a pass touches: pass 5 gives (7 - 1 + 2 - 1)
        // / 2 = 3 columns.
        const uint32_t columns =
            width > grid[pass][0] ? (width - grid[pass][0] + grid[pass][2] - 1) / grid[pass][2] : 0;
        const uint32_t lines =
            height > grid[pass][1] ? (height - grid[pass][1] + grid[pass][3] - 1) / grid[pass][3] : 0;
        // An empty pass gets no scanlines at all, not even filter bytes.
        if (columns == 0 || lines == 0) continue;
        for (uint32_t line = 0; line < lines; ++line) {
            // Each scanline's filter byte cycles through 0 to 4, so the five PNG filter types all
            // appear.
            rows.push_back(filter);
            filter = uint8_t((filter + 1) % 5);
            // A line holds ceil(columns × bits / 8) bytes. Seven 1-bit grey pixels take 1 byte;
            // seven 16-bit RGB pixels take 42.
            for (uint32_t i = 0; i < (columns * bits + 7) / 8; ++i)
                rows.push_back(value = uint8_t(value * 5 + 3));
        }
    }
    Bytes header;
    append_be32(header, width);
    append_be32(header, height);
    // After the bit depth and colour type come compression method 0, filter method 0 and the
    // interlace flag.
    header.insert(header.end(), {seed.bit_depth, seed.colour_type, 0, 0, seed.interlace});
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    append_png_chunk(file, "IHDR", header);
    // gAMA stores gamma × 100000, and 45455 is 1/2.2.
    append_png_chunk(file, "gAMA", {0, 0, 0xb1, 0x8f});
    if (seed.colour_type == 3) {
        Bytes palette;
        for (int i = 0; i < 200; ++i)
            palette.insert(palette.end(), {uint8_t(i), uint8_t(3 * i), uint8_t(7 * i)});
        append_png_chunk(file, "PLTE", palette);
        // For a palette, tRNS gives alpha for the first three entries. For grey it is one 16-bit
        // sample value, and for RGB three 16-bit samples.
        append_png_chunk(file, "tRNS", {3, 9, 27});
    } else if (seed.colour_type == 0) {
        append_png_chunk(file, "tRNS", {0, 17});
    } else if (seed.colour_type == 2) {
        append_png_chunk(file, "tRNS", {0, 17, 0, 88, 0, 3});
    }
    const Bytes image_data = zlib_stream(rows, seed.level, seed.strategy, seed.window_bits);
    // Two IDAT chunks, as large files have.
    const size_t half = image_data.size() / 2;
    // The decoder has to join image data across IDAT chunks. When the stream is a single byte, the
    // first chunk is empty.
    append_png_chunk(file, "IDAT", Bytes(image_data.begin(), image_data.begin() + long(half)));
    append_png_chunk(file, "IDAT", Bytes(image_data.begin() + long(half), image_data.end()));
    append_png_chunk(file, "IEND", {});
    return file;
}

// Together the rows cover all five colour types, bit depths 1, 4, 8 and 16, both interlace modes,
// stored blocks (level 0), the fixed, Huffman-only and RLE strategies, and the small windows 9 and
// 10.
std::vector<Bytes> png_files() {
    const PngSeed seeds[] = {
        {0, 1, 0, 6, Z_DEFAULT_STRATEGY, 15},
        {0, 8, 0, 0, Z_DEFAULT_STRATEGY, 15},
        {2, 8, 0, 9, Z_FIXED, 9},
        {2, 16, 1, 6, Z_HUFFMAN_ONLY, 15},
        {3, 4, 0, 1, Z_RLE, 15},
        {3, 8, 1, 9, Z_DEFAULT_STRATEGY, 10},
        {4, 8, 1, 6, Z_FIXED, 15},
        {6, 8, 0, 6, Z_DEFAULT_STRATEGY, 15},
        {6, 8, 1, 0, Z_DEFAULT_STRATEGY, 15},
    };
    std::vector<Bytes> files;
    for (const PngSeed& seed : seeds) files.push_back(png_seed(seed));
    return files;
}

// The reader's sample document, and small ones with a mesh, a polygon, a skin and channels.
std::vector<std::string> collada_documents() {
    // The triangle's node applies translate, rotate and scale before its geometry. The second
    // document animates a rotate angle, a translate and a whole matrix with linear and Bezier
    // interpolation.
    const std::string triangle =
        collada_document(one_triangle_geometry("g", "dummy"),
                         "<node id=\"n\"><translate>1 2 3</translate><rotate>0 0 1 "
                         "45</rotate><scale>2 2 2</scale><instance_geometry url=\"#g\"/></node>");
    const std::string channels = collada_document(
        "<library_animations>" +
            animation_element("Turn", "n/rotateZ.ANGLE", "0 1", "0 90", 1, "float", "LINEAR BEZIER") +
            animation_element("Go", "n/translate", "0 1", "0 0 0 1 1 1", 3, "float", "LINEAR LINEAR") +
            animation_element("Set", "n/matrix", "0", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1", 16, "float4x4",
                              "LINEAR") +
            "</library_animations>",
        "<node id=\"n\"><matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node>");
    return {collada_sample_document(), triangle, channels};
}

}  // namespace

// Without exactly one folder argument the program prints its usage and exits with 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const std::string streams = root + "/huffman_decode";
    const std::string containers = root + "/container_parse";
    const std::string scores = root + "/midi_parse";
    const std::string pictures = root + "/png_decode";
    const std::string scenes = root + "/collada_parse";
    // mkdir results are ignored, so existing folders are reused; a folder that could not be made
    // shows up as a failed fopen in write_seed.
    for (const std::string& folder : {root, streams, containers, scores, pictures, scenes})
        mkdir(folder.c_str(), 0755);
    const std::vector<std::pair<std::string, std::vector<Bytes>>> image_seeds = {
        {root + "/tga_decode", tga_seed_files()},
        {root + "/bmp_decode", bmp_seed_files()},
        {root + "/jpeg_decode", jpeg_seed_files()},
        {root + "/compiled_scene", compiled_scene_seed_files()}};

    // write_seed stands before && ok so that every seed is still written after an earlier failure.
    bool ok = true;
    // Numbering restarts at 0 in each folder.
    int number = 0;
    for (const Bytes& input : plain_inputs()) ok = write_seed(streams, number++, encode(input)) && ok;

    // An empty container, a single entry, and entries with empty data, an empty name, and binary
    // data with zero bytes. The length 7 in the string constructor keeps those zero bytes.
    const std::vector<std::vector<std::pair<std::string, std::string>>> container_contents = {
        {},
        {{"data/a.txt", "hello world"}},
        {{"data/shaders/glow.frag", "void main() {}\n"},
         {"data/empty", ""},
         {"", "nameless"},
         {"data/common/music/ss12.mp3", std::string("ID3\3\0\0\0", 7)}},
    };
    number = 0;
    for (const auto& files : container_contents)
        ok = write_seed(containers, number++, container_of(files)) && ok;
    number = 0;
    for (const Bytes& score : midi_files()) ok = write_seed(scores, number++, score) && ok;
    number = 0;
    for (const Bytes& picture : png_files()) ok = write_seed(pictures, number++, picture) && ok;
    number = 0;
    for (const std::string& document : collada_documents())
        ok = write_seed(scenes, number++, bytes_of(document)) && ok;
    // These folders are made here rather than in the loop above.
    for (const auto& [folder, files] : image_seeds) {
        mkdir(folder.c_str(), 0755);
        number = 0;
        for (const Bytes& file : files) ok = write_seed(folder, number++, file) && ok;
    }
    if (!ok) std::fprintf(stderr, "failed to write the seed corpus in %s\n", root.c_str());
    // Any failed write makes the exit status 1.
    return ok ? 0 : 1;
}
