// Every layout the decoder reads, written by libpng with many filter and compression choices,
// must decode to libpng's own colours, bottom row first, with alpha from the transparency keys.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <set>
#include <string>

#include "png_test_support.h"
#include "util/texture/png_loader.h"

namespace {

// One generated file's settings: its layout as a PNG colour type and bit depth, its size, the
// Adam7 and tRNS choices, and the zlib and filter settings for libpng. It also carries the name
// gtest appends to the test, which is built from every field so that no two cases share it.
struct CorpusCase {
    int colour_type, bit_depth;
    uint32_t width, height;
    bool interlaced, transparency;
    PngCompression compression;
    std::string name;
};

// Indexed by colour type; "?" fills types 1 and 5, which the corpus never uses.
const char* const LAYOUT_NAMES[] = {"grey", "?", "rgb", "palette", "greyalpha", "?", "rgba"};

CorpusCase make_case(int colour_type, int bit_depth, uint32_t width, uint32_t height, bool interlaced,
                     bool transparency, PngCompression compression) {
    // The name joins every field, e.g. a grey 8-bit 37x19 Adam7 file with keys starts
    // "grey8_37x19_adam7_trns_level" and then lists the compression settings.
    std::string name = std::string(LAYOUT_NAMES[colour_type]) + std::to_string(bit_depth) + "_" +
                       std::to_string(width) + "x" + std::to_string(height) + (interlaced ? "_adam7" : "") +
                       (transparency ? "_trns" : "") + "_level" + std::to_string(compression.level) +
                       "_strategy" + std::to_string(compression.strategy) + "_filters" +
                       std::to_string(compression.filters) + "_window" +
                       std::to_string(compression.window_bits);
    return {colour_type, bit_depth, width, height, interlaced, transparency, compression, name};
}

std::vector<CorpusCase> corpus() {
    // Pairs of colour type and bit depth: grey 1 and 8, RGB 8 and 16, palette 4 and 8, grey with
    // alpha 8, RGBA 8, the same layouts decoder_reads accepts in the load tests.
    const std::pair<int, int> layouts[] = {{0, 1}, {0, 8}, {2, 8}, {2, 16}, {3, 4}, {3, 8}, {4, 8}, {6, 8}};
    // Sizes include a single pixel, odd widths whose sub-byte rows end mid-byte, and tiny pictures
    // such as 1x1 and 2x40 whose Adam7 passes are partly empty.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {37, 19}, {9, 3}, {2, 40}};
    // Level 0 gives stored blocks, Z_FIXED fixed-code blocks, the others dynamic ones; small
    // windows make short back references.
    const PngCompression compressions[] = {{0, 6, Z_DEFAULT_STRATEGY, 15},
                                           {0, 0, Z_DEFAULT_STRATEGY, 15},
                                           {0, 9, Z_FIXED, 15},
                                           {0, 6, Z_HUFFMAN_ONLY, 15},
                                           {0, 1, Z_RLE, 15},
                                           {0, 9, Z_DEFAULT_STRATEGY, 9},
                                           {0, 4, Z_FILTERED, 10}};
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    std::vector<CorpusCase> cases;
    // turn counts only the kept cases; since 7 and 6 share no factor, 42 consecutive turns pair
    // every compression with every filter set, and the loop keeps 112 cases (6 layouts x 16 plus 2
    // alpha layouts x 8), so each pair occurs at least twice.
    int turn = 0;
    for (const auto& [colour_type, depth] : layouts)
        for (const auto& [width, height] : sizes)
            for (bool interlaced : {false, true})
                for (bool transparency : {false, true}) {
                    // Types 4 and 6 carry their own alpha and take no tRNS here, so those
                    // combinations are skipped before turn moves on.
                    if (transparency && (colour_type == 4 || colour_type == 6)) continue;
                    // PngCompression's fields, as the initialisers here use them, are filters,
                    // level, strategy and window bits; the table's zero filter field is replaced
                    // on the next line.
                    PngCompression compression = compressions[turn % 7];
                    compression.filters = filters[turn % 6];
                    ++turn;
                    cases.push_back(
                        make_case(colour_type, depth, width, height, interlaced, transparency, compression));
                }
    // Large pictures: many rows, stored blocks past 64 KiB, windows that slide.
    cases.push_back(make_case(6, 8, 1024, 768, false, false, {PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, 15}));
    cases.push_back(make_case(2, 8, 1023, 517, true, true, {PNG_FILTER_PAETH, 9, Z_DEFAULT_STRATEGY, 15}));
    // Level 0 on a 700x500 palette picture gives 350500 bytes of filtered rows, far more than one
    // stored block can hold, so the decoder must chain many stored blocks.
    cases.push_back(make_case(3, 8, 700, 500, false, true, {PNG_FILTER_NONE, 0, Z_DEFAULT_STRATEGY, 15}));
    cases.push_back(make_case(0, 8, 601, 403, true, false, {PNG_FILTER_AVG, 9, Z_FIXED, 15}));
    cases.push_back(make_case(2, 16, 300, 301, false, true, {PNG_ALL_FILTERS, 6, Z_HUFFMAN_ONLY, 15}));
    return cases;
}

// Builds the libpng input for one case; the same seed always yields the same samples, palette and
// keys.
PngPicture picture_for(const CorpusCase& c, uint32_t seed) {
    PngPicture picture;
    picture.colour_type = c.colour_type;
    picture.bit_depth = c.bit_depth;
    picture.width = c.width;
    picture.height = c.height;
    picture.interlaced = c.interlaced;
    // Samples per pixel in the file: 3 for RGB, 2 for grey with alpha, 4 for RGBA, and 1 for grey
    // and palette indices.
    const int channels = c.colour_type == 2 ? 3 : c.colour_type == 4 ? 2 : c.colour_type == 6 ? 4 : 1;
    picture.samples = test_samples(c.width, c.height, channels, c.bit_depth, seed);
    // The palette has exactly 2^depth entries (16 or 256), so every index test_samples can produce
    // is in range; the third component wraps modulo 256.
    if (c.colour_type == 3)
        for (int i = 0; i < (1 << c.bit_depth); ++i)
            picture.palette.insert(picture.palette.end(),
                                   {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 131)});
    picture.transparency = c.transparency;
    if (c.transparency) {
        // The keys are the first pixel's samples, which recur along a diagonal.
        for (int i = 0; i < channels; ++i) picture.key[i] = picture.samples[i];
        // For palettes the first sample is an index; tRNS lists it, the index three above
        // (wrapping in uint8_t), 200 and 1, and expected_rgba reads the first three of these as
        // transparent indices.
        const uint8_t index = uint8_t(picture.samples[0]);
        picture.palette_trns = {index, uint8_t(index + 3), 200, 1};
    }
    return picture;
}

// Used for palette indices, where each of the first three tRNS bytes names an index that becomes
// fully transparent.
bool is_key(int value, const int keys[3]) { return value == keys[0] || value == keys[1] || value == keys[2]; }

// libpng's colours with alpha by our key rules, bottom row first.
Bytes expected_rgba(const PngPicture& picture, const LibpngReading& reading) {
    // Without transparency every key stays PNG_NO_KEY; otherwise palettes take up to three tRNS
    // bytes as keys, and other layouts take key[] as grey in [0] or as R, G, B.
    int keys[3] = {PNG_NO_KEY, PNG_NO_KEY, PNG_NO_KEY};
    if (picture.transparency) {
        if (picture.colour_type == 3)
            for (size_t i = 0; i < 3 && i < picture.palette_trns.size(); ++i)
                keys[i] = picture.palette_trns[i];
        else
            for (int i = 0; i < 3; ++i) keys[i] = picture.key[i];
    }
    Bytes rgba;
    // Output row 0 is the file's last row: for height 19, row 0 reads y = 18.
    for (uint32_t row = 0; row < reading.height; ++row) {
        const uint32_t y = reading.height - 1 - row;
        for (uint32_t x = 0; x < reading.width; ++x) {
            const size_t pixel = size_t(y) * reading.width + x;
            // reading.samples hold the file's own samples (16-bit values intact, palette indices
            // unexpanded) with reading.channels per pixel, so keys are compared at the file's
            // depth rather than against the 8-bit colours.
            const uint16_t* s = &reading.samples[pixel * reading.channels];
            int alpha = 255;
            switch (picture.colour_type) {
            case 0:
                alpha = picture.transparency && s[0] == keys[0] ? 0 : 255;
                break;
            case 2:
                alpha = s[0] == keys[0] && s[1] == keys[1] && s[2] == keys[2] ? 0 : 255;
                break;
            case 3:
                alpha = is_key(s[0], keys) ? 0 : 255;
                break;
            case 4:
                // With an alpha channel the file's alpha sample is taken as is; these layouts are
                // only 8-bit in the corpus.
                alpha = s[1];
                break;
            case 6:
                alpha = s[3];
                break;
            }
            // Colour comes from libpng's expanded 8-bit RGB, three bytes per pixel.
            rgba.insert(rgba.end(), &reading.rgb[pixel * 3], &reading.rgb[pixel * 3 + 3]);
            rgba.push_back(uint8_t(alpha));
        }
    }
    return rgba;
}

class PngCorpusTest : public testing::TestWithParam<CorpusCase> {};

TEST_P(PngCorpusTest, DecodesToLibpngsPixelsBottomRowFirst) {
    const CorpusCase& c = GetParam();
    // The seed depends only on the size, so the corpus-coverage test below rebuilds exactly these
    // pictures.
    const PngPicture picture = picture_for(c, c.width * 31 + c.height);
    const Bytes file = encode_with_libpng(picture, c.compression);
    const LibpngReading reading = read_with_libpng(file);

    RawPngDecoder decoder;
    ASSERT_EQ(decoder.decode_bytes(file.data(), file.size()), 1);
    // expected_rgba lists the bottom row first, so the decoder's picture is compared only after
    // flip_vertically.
    decoder.flip_vertically();
    ASSERT_NE(decoder.pixels(), nullptr);
    EXPECT_EQ(decoder.header.width, c.width);
    EXPECT_EQ(decoder.header.height, c.height);

    const Bytes expected = expected_rgba(picture, reading);
    // Copies width*height*4 bytes, so the decoder's buffer must hold at least that many.
    const Bytes actual(decoder.pixels(), decoder.pixels() + expected.size());
    // Finds the first differing byte so that a failure names one pixel and channel instead of
    // dumping the picture.
    size_t first_difference = 0;
    while (first_difference < expected.size() && expected[first_difference] == actual[first_difference])
        ++first_difference;
    // gtest evaluates the streamed message only on failure, when first_difference is below
    // expected.size(), so indexing with it stays in range.
    EXPECT_EQ(first_difference, expected.size())
        << "pixel " << first_difference / 4 << " channel " << first_difference % 4 << ": expected "
        << int(expected[first_difference]) << ", decoded " << int(actual[first_difference]);
}

// Each corpus case becomes its own test named by CorpusCase::name.
INSTANTIATE_TEST_SUITE_P(Libpng, PngCorpusTest, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<CorpusCase>& info) { return info.param.name; });

// The corpus is only as good as the block kinds and windows it really holds.
TEST(PngCorpus, HoldsStoredFixedAndDynamicBlocksAndSmallWindows) {
    // first_block_types collects the BTYPE of each stream's first deflate block; windows collects
    // the zlib header's CINFO, the window size as a base-2 logarithm minus 8.
    std::set<int> first_block_types, windows;
    int transparent_pixels = 0;
    for (const CorpusCase& c : corpus()) {
        const PngPicture picture = picture_for(c, c.width * 31 + c.height);
        // The bytes read here start with the two-byte zlib header, so data[0] is CMF and data[2]
        // begins the first block.
        const Bytes data = image_data_of(encode_with_libpng(picture, c.compression));
        ASSERT_GE(data.size(), 3u);
        windows.insert(data[0] >> 4);
        // Bit 0 of data[2] is BFINAL and bits 1 and 2 are BTYPE: 0 stored, 1 fixed codes, 2
        // dynamic codes.
        first_block_types.insert((data[2] >> 1) & 3);
        if (c.transparency) {
            const Bytes expected =
                expected_rgba(picture, read_with_libpng(encode_with_libpng(picture, c.compression)));
            // Counts the alpha bytes (every fourth, from index 3) that the key rules set to zero.
            for (size_t i = 3; i < expected.size(); i += 4) transparent_pixels += expected[i] == 0;
        }
    }
    EXPECT_EQ(first_block_types, (std::set<int>{0, 1, 2}));
    EXPECT_GT(windows.size(), 3u);
    // CINFO 7 is the full 32 KiB window; beside it the set must hold at least three other sizes.
    EXPECT_TRUE(windows.count(7));
    // More than 100 transparent pixels show that the keys really match pixels, so the tRNS paths
    // are exercised.
    EXPECT_GT(transparent_pixels, 100);
}

}  // namespace
