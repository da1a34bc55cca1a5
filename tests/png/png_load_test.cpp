// load_png through the datafile, the notices, and files that are damaged or only unusual.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "box_recorder.h"
#include "png_test_support.h"
#include "temp_folder.h"
#include "util/data/data.h"
#include "util/texture/inflate.h"
#include "util/texture/png_loader.h"
#include "util/texture/texture.h"

namespace {

using testing::MatchesRegex;

// A 5x3 RGBA picture whose top-left pixel is red.
PngPicture small_rgba() {
    PngPicture picture;
    picture.colour_type = 6;
    picture.width = 5;
    picture.height = 3;
    picture.samples = test_samples(5, 3, 4, 8, 7);
    // Only the first pixel changes: red and alpha become 255, green and blue 0.
    for (int c = 0; c < 4; ++c) picture.samples[c] = c == 0 || c == 3 ? 255 : 0;
    return picture;
}

// A minimal 8-bit grey file: IHDR, the given chunks in order, one IDAT holding image_data
// unchanged, and IEND; the default 4x1 size needs 5 bytes of rows (filter byte plus four samples).
Bytes grey8_png(const std::vector<Chunk>& between, const Bytes& image_data, uint32_t width = 4,
                uint32_t height = 1) {
    std::vector<Chunk> chunks = {ihdr_chunk(width, height, 8, 0)};
    chunks.insert(chunks.end(), between.begin(), between.end());
    chunks.push_back({"IDAT", image_data});
    chunks.push_back({"IEND", {}});
    return png_file(chunks);
}

class PngLoadTest : public testing::Test {
protected:
    // Writes the bytes into the test's temporary folder and returns the path for load_png.
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder_ + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    // Records the message boxes raised during a test (text, caption, type); tests expecting no
    // notice assert it stays empty.
    BoxRecorder boxes_;
    // temp_ is declared before folder_, so it is constructed first and folder_ can take its path;
    // swapping these members would read an unbuilt folder.
    TempFolder temp_{"tms-png-test"};
    const std::string folder_ = temp_.path();
};

TEST_F(PngLoadTest, An8BitFileBecomesA32BitRgbaTextureBottomRowFirst) {
    const PngPicture picture = small_rgba();
    const Bytes file = encode_with_libpng(picture, {});
    Texture texture;
    ASSERT_TRUE(load_png(texture, write("red-corner.png", file)));
    ASSERT_NE(texture.imageData, nullptr);
    EXPECT_EQ(texture.width, 5u);
    EXPECT_EQ(texture.height, 3u);
    EXPECT_EQ(texture.bpp, 32u);
    EXPECT_EQ(texture.format, GLenum(GL_RGBA));
    // The file's top-left pixel is the first pixel of the last row.
    const uint8_t* top_left = texture.imageData + 2 * 5 * 4;
    EXPECT_EQ(Bytes(top_left, top_left + 4), (Bytes{255, 0, 0, 255}));
    const LibpngReading reading = read_with_libpng(file);
    // Compares each pixel's green byte: texture row r must match libpng's row 2 - r.
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(texture.imageData[(row * 5 + x) * 4 + 1], reading.rgb[((2 - row) * 5 + x) * 3 + 1]);
    // The pixels are released with std::free, so after a successful load the caller owns them.
    std::free(texture.imageData);
    // A successful load raises no notice.
    EXPECT_TRUE(boxes_.boxes.empty());
}

// CRCs are not checked: spoiling every one changes nothing.
TEST_F(PngLoadTest, WrongCrcsStillLoad) {
    const Bytes good = encode_with_libpng(small_rgba(), {});
    Bytes spoiled = good;
    // Walks the chunks after the 8-byte signature: each is a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte CRC, so the CRC starts at at + 8 + length and the next chunk at
    // at + 12 + length.
    for (size_t at = 8; at + 12 <= spoiled.size();) {
        const size_t length =
            size_t(spoiled[at]) << 24 | spoiled[at + 1] << 16 | spoiled[at + 2] << 8 | spoiled[at + 3];
        // Flipping bits in the CRC's first byte is enough to make every CRC wrong.
        spoiled[at + 8 + length] ^= 0x5a;
        at += 12 + length;
    }
    Texture from_good, from_spoiled;
    ASSERT_TRUE(load_png(from_good, write("good.png", good)));
    ASSERT_TRUE(load_png(from_spoiled, write("spoiled.png", spoiled)));
    // 60 bytes is the whole 5x3 RGBA texture.
    EXPECT_EQ(Bytes(from_spoiled.imageData, from_spoiled.imageData + 60),
              Bytes(from_good.imageData, from_good.imageData + 60));
    std::free(from_good.imageData);
    std::free(from_spoiled.imageData);
}

// Depths other than 8 decode, but only 8-bit samples make a texture; layouts the decoder does not
// read are refused the same way.
struct RefusedLayout {
    // name becomes both the file name and the test's suffix.
    std::string name;
    int colour_type, bit_depth;
};

class PngRefusedAsTexture : public PngLoadTest, public testing::WithParamInterface<RefusedLayout> {};

TEST_P(PngRefusedAsTexture, WithTheInvalidTextureNotice) {
    const RefusedLayout& layout = GetParam();
    PngPicture picture;
    picture.colour_type = layout.colour_type;
    picture.bit_depth = layout.bit_depth;
    picture.width = 6;
    picture.height = 2;
    // Only RGB has three samples per pixel here; grey and palette have one.
    const int channels = layout.colour_type == 2 ? 3 : 1;
    picture.samples = test_samples(6, 2, channels, layout.bit_depth, 3);
    // A palette of 2^depth entries keeps every index in range, so a refusal can only come from the
    // layout.
    if (layout.colour_type == 3)
        for (int i = 0; i < (1 << layout.bit_depth); ++i)
            picture.palette.insert(picture.palette.end(), {1, 2, 3});
    Texture texture;
    EXPECT_FALSE(load_png(texture, write(layout.name + ".png", encode_with_libpng(picture, {}))));
    EXPECT_EQ(texture.imageData, nullptr);
    // Exactly one notice; its caption names the loader's source file with backslash separators and
    // a line number, and the box has only an OK button.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "Invalid texture information");
    EXPECT_THAT(boxes_.boxes[0].caption,
                MatchesRegex(R"(ERROR at src\\util\\texture\\png_loader\.cpp:[1-9][0-9]*)"));
    EXPECT_EQ(boxes_.boxes[0].type, MB_OK);
}

// rgb16, grey1 and palette4 are layouts the decoder reads but that are not 8-bit; the "_unread"
// cases are layouts it does not read at all.
INSTANTIATE_TEST_SUITE_P(Layouts, PngRefusedAsTexture,
                         testing::Values(RefusedLayout{"rgb16", 2, 16}, RefusedLayout{"grey1", 0, 1},
                                         RefusedLayout{"palette4", 3, 4},
                                         RefusedLayout{"grey16_unread", 0, 16},
                                         RefusedLayout{"grey2_unread", 0, 2}),
                         [](const testing::TestParamInfo<RefusedLayout>& info) { return info.param.name; });

// A header may ask for any size up to 2^31 - 1 a side: past 8192 x 8192 pixels the file is refused
// from its header, with a notice, before the picture's memory is taken. Each image's data is long
// enough that it could fill the picture (a compressed megabyte can fill a gigabyte).
TEST_F(PngLoadTest, APictureLargerThan8192By8192IsRefusedFromItsHeader) {
    // 8192x8192 is the largest accepted size; 8193x8192 adds one column, and 1x67108865 holds one
    // pixel more than 8192 x 8192 = 67108864 in a single column.
    const struct {
        uint32_t width, height;
        bool refused;
    } cases[] = {{8192, 8192, false}, {8193, 8192, true}, {16000, 16000, true}, {1, 67108865, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The cases share one fixture, so each starts with no recorded notices.
        boxes_.boxes.clear();
        // One byte per thousand pixels plus 1000: 8192x8192 gives 68108 bytes of 0x55.
        const Bytes data(uint64_t(c.width) * c.height / 1000 + 1000, 0x55);
        const Bytes file = grey8_png({}, data, c.width, c.height);
        RawPngDecoder decoder;
        // Every case fails because the filler is no zlib stream; too_large separates a refusal
        // from the header from that later failure.
        EXPECT_EQ(decoder.decode_bytes(file.data(), file.size()), -1);  // the data is no zlib stream
        EXPECT_EQ(decoder.too_large, c.refused);
        if (c.refused) {
            EXPECT_EQ(decoder.pixels(), nullptr);  // nothing was allocated
        }
        Texture texture;
        // load_png fails for the accepted size too, but only a refusal by size raises a notice.
        EXPECT_FALSE(load_png(texture, write("large.png", file)));
        if (c.refused) {
            ASSERT_EQ(boxes_.boxes.size(), 1u);
            EXPECT_EQ(boxes_.boxes[0].text, "Image of " + std::to_string(c.width) + "x" +
                                                std::to_string(c.height) + " pixels is too large");
        } else {
            EXPECT_TRUE(boxes_.boxes.empty());
        }
    }
}

TEST_F(PngLoadTest, AMissingFileFailsWithoutANotice) {
    Texture texture;
    EXPECT_FALSE(load_png(texture, folder_ + "/no-such.png"));
    EXPECT_EQ(texture.imageData, nullptr);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST(PngDecoder, APaletteIndexBeyondThePaletteWritesNothing) {
    const Bytes rows = {0, 0, 1, 5, 1};  // filter byte, then indices 0 1 5 1
    const Bytes file = png_file({ihdr_chunk(4, 1, 8, 3),
                                 {"PLTE", {10, 20, 30, 40, 50, 60}},
                                 {"tRNS", {1}},
                                 {"IDAT", zlib_compress(rows)},
                                 {"IEND", {}}});
    RawPngDecoder decoder;
    ASSERT_EQ(decoder.decode_bytes(file.data(), file.size()), 1);
    // Index 0 gives palette entry 0, opaque; index 1 is listed in tRNS and gets alpha 0; index 5
    // lies past the two-entry palette and leaves its four bytes at zero.
    EXPECT_EQ(Bytes(decoder.pixels(), decoder.pixels() + 16),
              (Bytes{10, 20, 30, 255, 40, 50, 60, 0, 0, 0, 0, 0, 40, 50, 60, 0}));
}

// Not damage: chunks in several pieces, unknown ones, a missing IEND, bytes after it, gAMA.
TEST(PngDecoder, ToleratesWhatIsMerelyUnusual) {
    // Rows of a 4x1 grey picture: filter byte 0, then samples 1 to 4.
    const Bytes image_data = zlib_compress({0, 1, 2, 3, 4});
    // Splitting after three bytes puts the two-byte zlib header and the first deflate byte in one
    // IDAT and the rest in the next, so the decoder must join image data across chunks.
    const Bytes first(image_data.begin(), image_data.begin() + 3),
        rest(image_data.begin() + 3, image_data.end());
    // Three files: gAMA, an unknown teXt chunk and a split IDAT; no IEND at all; and 13 stray
    // bytes after IEND.
    const Bytes files[] = {
        png_file({ihdr_chunk(4, 1, 8, 0),
                  {"gAMA", {0, 0, 0xb1, 0x8f}},
                  {"teXt", {'a', 0, 'b'}},
                  {"IDAT", first},
                  {"IDAT", rest},
                  {"IEND", {}}}),
        png_file({ihdr_chunk(4, 1, 8, 0), {"IDAT", image_data}}),
        [&] {
            Bytes f = grey8_png({}, image_data);
            f.insert(f.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
            return f;
        }(),
    };
    for (const Bytes& file : files) {
        RawPngDecoder decoder;
        ASSERT_EQ(decoder.decode_bytes(file.data(), file.size()), 1);
        // Each grey sample is copied to red, green and blue, with alpha 255.
        EXPECT_EQ(Bytes(decoder.pixels(), decoder.pixels() + 16),
                  (Bytes{1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255}));
    }
    RawPngDecoder with_gamma;
    with_gamma.decode_bytes(files[0].data(), files[0].size());
    // gAMA's data is big-endian: 0xb1 * 256 + 0x8f = 45455.
    EXPECT_EQ(with_gamma.gamma, 45455);
}

struct BrokenFile {
    std::string name;
    Bytes file;
};

// A zlib header with CINFO 7 followed by handwritten deflate bytes; no Adler-32 checksum is
// appended.
Bytes inflated_stream_with(const Bytes& blocks) {
    Bytes stream = zlib_header(7);
    stream.insert(stream.end(), blocks.begin(), blocks.end());
    return stream;
}

std::vector<BrokenFile> broken_files() {
    const Bytes rows = {0, 1, 2, 3, 4};
    const Bytes good_data = zlib_compress(rows);
    Bytes bad_signature = grey8_png({}, good_data);
    // Byte 1 of the signature is its 'P'.
    bad_signature[1] = 'Q';
    Bytes stored = zlib_compress(rows, 0);
    Bytes bad_nlen = stored;
    bad_nlen[6] ^= 1;  // header, block byte, LEN, then NLEN
    Bytes bad_type = good_data;
    bad_type[2] |= 6;  // the first block's type bits become 3
    DeflateWriter far;
    // BFINAL 1 and BTYPE 1 (fixed codes); one literal is output, then a match of length 4 at
    // distance 3, which reaches back before the stream's first byte.
    far.bits(1, 1);
    far.bits(1, 2);
    far.fixed_literal(0);
    far.fixed_match(4, 3);
    far.fixed_end();
    DeflateWriter oversubscribed;
    // BFINAL 1 and BTYPE 2 (dynamic codes); the 14 zero bits set HLIT, HDIST and HCLEN to zero,
    // meaning 257 literal/length codes, 1 distance code and 4 code-length codes, whose 3-bit
    // lengths follow.
    oversubscribed.bits(1, 1);
    oversubscribed.bits(2, 2);
    oversubscribed.bits(0, 14);
    for (int i = 0; i < 4; ++i) oversubscribed.bits(1, 3);  // five symbols of length one
    // Zero padding keeps input available after the lengths, so the failure comes from the code
    // lengths rather than from running out of bits.
    oversubscribed.bits(0, 32);
    // Cutting the compressed stream in half ends it mid-block; a 40x100 picture would need 100 *
    // 41 = 4100 bytes of rows anyway.
    Bytes short_data = zlib_compress(Bytes(4001, 7));
    short_data.resize(short_data.size() / 2);
    // Also listed: a 4x2 picture needs two rows of five bytes but its stream holds seven; filter
    // types run 0 to 4, so 5 is unknown; and 100000 x 100000 exceeds the 8192 x 8192 limit before
    // any data is read.
    return {
        {"bad_signature", bad_signature},
        {"palette_length_not_a_multiple_of_3",
         png_file(
             {ihdr_chunk(4, 1, 8, 3), {"PLTE", {1, 2, 3, 4, 5, 6, 7}}, {"IDAT", good_data}, {"IEND", {}}})},
        {"palette_of_257_entries",
         png_file({ihdr_chunk(4, 1, 8, 3), {"PLTE", Bytes(257 * 3, 9)}, {"IDAT", good_data}, {"IEND", {}}})},
        {"reserved_block_type", grey8_png({}, bad_type)},
        {"stored_len_nlen_mismatch", grey8_png({}, bad_nlen)},
        {"distance_before_start", grey8_png({}, inflated_stream_with(far.finish()))},
        {"code_lengths_build_no_tree", grey8_png({}, inflated_stream_with(oversubscribed.finish()))},
        {"image_data_ends_early", grey8_png({}, short_data, 40, 100)},
        {"no_image_data", png_file({ihdr_chunk(4, 1, 8, 0), {"IEND", {}}})},
        {"stream_ends_before_the_last_row", grey8_png({}, zlib_compress({0, 1, 2, 3, 4, 0, 1}), 4, 2)},
        {"unknown_filter_type", grey8_png({}, zlib_compress({5, 1, 2, 3, 4}))},
        {"huge_picture_from_a_few_bytes", grey8_png({}, good_data, 100000, 100000)},
        {"zlib_header_with_dictionary", grey8_png({}, {0x78, 0xbb, 0, 0, 0, 0, 0x03, 0x00})},
    };
}

class PngBrokenFile : public PngLoadTest, public testing::WithParamInterface<BrokenFile> {};

// Damage ends the decode as a failure: no picture, no texture, no notice (the texture reports
// the file), and nothing read or written outside a buffer.
TEST_P(PngBrokenFile, FailsToDecodeAndToLoad) {
    const BrokenFile& broken = GetParam();
    // The file goes into a heap block of exactly its size, so any read past the end leaves the
    // allocation rather than landing in a vector's spare capacity.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[broken.file.size()]);
    std::copy(broken.file.begin(), broken.file.end(), exact.get());
    RawPngDecoder decoder;
    EXPECT_EQ(decoder.decode_bytes(exact.get(), broken.file.size()), -1);
    EXPECT_EQ(decoder.pixels(), nullptr);
    Texture texture;
    // load_png fails as well and, unlike a refusal by size, raises no notice.
    EXPECT_FALSE(load_png(texture, write(broken.name + ".png", broken.file)));
    EXPECT_EQ(texture.imageData, nullptr);
    EXPECT_TRUE(boxes_.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PngBrokenFile, testing::ValuesIn(broken_files()),
                         [](const testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

// The layouts the decoder turns into a picture, as png_loader.h lists them, within PNG's sizes.
bool decoder_reads(const StatedHeader& stated) {
    // Mirrors the decoder's readable layouts; it must change with them, or the damage test
    // misjudges which decodes may succeed.
    const int c = stated.colour_type, d = stated.bit_depth;
    const bool layout = (c == 0 && (d == 1 || d == 8)) || (c == 2 && (d == 8 || d == 16)) ||
                        (c == 3 && (d == 4 || d == 8)) || (c == 4 && d == 8) || (c == 6 && d == 8);
    // Compression and filter method must be 0 and interlace 0 or 1, with each side from 1 to 2^31
    // - 1; the 8192 x 8192 limit is not applied here.
    return layout && stated.compression == 0 && stated.filter == 0 && stated.interlace <= 1 &&
           stated.width != 0 && stated.height != 0 && stated.width <= 0x7fffffffu &&
           stated.height <= 0x7fffffffu;
}

// Random damage to real files, every layout. Whatever the damage, a decode that succeeds holds
// the picture its IHDR states (none for a layout it does not read) and a failed one holds none;
// the damage must reach both outcomes in every layout.
TEST(PngDecoder, SurvivesRandomDamage) {
    // A fixed seed makes every run damage the same bytes.
    uint32_t state = 7;
    for (int layout = 0; layout < 4; ++layout) {
        PngPicture picture;
        // Four 13x11 8-bit layouts: grey, interlaced RGB, palette, and interlaced RGBA.
        picture.colour_type = layout == 0 ? 0 : layout == 1 ? 2 : layout == 2 ? 3 : 6;
        picture.bit_depth = 8;
        picture.width = 13;
        picture.height = 11;
        picture.interlaced = layout % 2 == 1;
        picture.samples = test_samples(13, 11, layout == 1 ? 3 : layout == 3 ? 4 : 1, 8, 5);
        // 256 palette entries keep every generated index in range, so only the damage causes
        // failures.
        if (picture.colour_type == 3) picture.palette = Bytes(256 * 3, 77);
        const Bytes file = encode_with_libpng(picture, {});
        int pictures = 0, failures = 0;
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = file;
            // One to three bit flips per round, cycling with the round number.
            for (int flips = 0; flips < 1 + round % 3; ++flips) {
                state = state * 1664525 + 1013904223;
                // The offset skips the 8 signature bytes; the top three bits of state choose which
                // bit of the byte flips.
                damaged[8 + (state >> 8) % (damaged.size() - 8)] ^= uint8_t(1 << (state >> 29));
            }
            // Every fifth round also cuts (state >> 10) % size / 2 bytes from the end, always less
            // than half the file.
            if (round % 5 == 0) damaged.resize(damaged.size() - (state >> 10) % damaged.size() / 2);
            std::unique_ptr<uint8_t[]> exact(new uint8_t[damaged.size()]);
            std::copy(damaged.begin(), damaged.end(), exact.get());
            RawPngDecoder decoder;
            const int result = decoder.decode_bytes(exact.get(), damaged.size());
            SCOPED_TRACE(testing::Message() << "colour type " << picture.colour_type << ", round " << round);
            if (result != 1) {
                ASSERT_EQ(result, -1);
                EXPECT_EQ(decoder.pixels(), nullptr) << "a failed decode left a picture";
                ++failures;
                continue;
            }
            // A success is judged against the IHDR as damaged, which may no longer say 13x11.
            const StatedHeader stated = stated_header(damaged);
            if (!stated.present || !decoder_reads(stated)) {
                EXPECT_EQ(decoder.pixels(), nullptr) << "a picture from a layout the decoder does not read";
                continue;
            }
            if (decoder.pixels() == nullptr) {
                ADD_FAILURE() << "a decode that succeeded holds no picture";
                continue;
            }
            EXPECT_EQ(decoder.header.width, stated.width);
            EXPECT_EQ(decoder.header.height, stated.height);
            // The last byte of the stated size lies inside the picture (the sanitizer checks).
            volatile uint8_t last = decoder.pixels()[size_t(stated.width) * stated.height * 4 - 1];
            (void)last;
            // Flipping a damaged picture must also stay inside its buffer.
            decoder.flip_vertically();
            ++pictures;
        }
        SCOPED_TRACE(testing::Message() << "colour type " << picture.colour_type);
        // Both outcomes are required per layout, so the damage is shown to reach the decoder's
        // failure paths as well as its success path.
        EXPECT_GT(pictures, 0) << "no damaged file decoded";
        EXPECT_GT(failures, 0) << "no damaged file failed";
    }
}

}  // namespace
