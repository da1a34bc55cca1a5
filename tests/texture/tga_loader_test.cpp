// TGA files written byte by byte here: plain and run-length, 24 and 32 bits, and the damaged ones.
#include "util/texture/tga_loader.h"

#include <gmock/gmock.h>

#include "decoder_fixture.h"
#include "image_writers.h"

namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

// channels is 3 or 4, for 24- or 32-bit files; block is passed through as make_picture's last
// argument.
struct TgaCase {
    const char* name;
    int channels;
    bool run_length;
    uint32_t width, height, block;
};

class TgaCorpusTest : public DecoderTest, public testing::WithParamInterface<TgaCase> {};

TEST_P(TgaCorpusTest, DecodesToThePicturesPixelsBottomRowFirst) {
    const TgaCase& c = GetParam();
    const Picture picture = make_picture(c.width, c.height, c.channels, c.block);
    DecodedTexture texture;
    ASSERT_TRUE(load_tga(texture, write_file("image.tga", tga_file(picture, c.run_length))));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(texture.width, c.width);
    EXPECT_EQ(texture.height, c.height);
    // 3 channels give 24 bits and 4 give 32.
    EXPECT_EQ(texture.bpp, uint32_t(c.channels * 8));
    EXPECT_EQ(texture.format, GLenum(c.channels == 3 ? GL_RGB : GL_RGBA));
    EXPECT_EQ(pixels_of(texture), bottom_row_first(picture, c.channels));
}

// A TGA packet counts at most 128 pixels, so the 300- and 200-pixel rows need several packets
// each.
INSTANTIATE_TEST_SUITE_P(
    Files, TgaCorpusTest,
    testing::Values(TgaCase{"Plain24", 3, false, 5, 3, 1}, TgaCase{"Plain32", 4, false, 4, 4, 1},
                    TgaCase{"RunLength24", 3, true, 9, 4, 3}, TgaCase{"RunLength32", 4, true, 7, 5, 2},
                    // Runs and raw packets longer than one packet can hold, crossing row ends.
                    TgaCase{"RunLength24LongRuns", 3, true, 300, 2, 300},
                    TgaCase{"RunLength32LongRaw", 4, true, 200, 2, 1}),
    [](const testing::TestParamInfo<TgaCase>& info) { return std::string(info.param.name); });

TEST_F(DecoderTest, TgaEncoderUsesBothPacketKinds) {
    // The run-length cases above only mean something if the file really holds both kinds.
    const std::string file = tga_file(make_picture(9, 4, 3, 3), true);
    const std::string plain = tga_file(make_picture(9, 4, 3, 3), false);
    EXPECT_LT(file.size(), plain.size());
    // Byte 18 is the first packet header after the 18-byte file header; its top bit marks a run
    // packet.
    EXPECT_EQ(uint8_t(file[18]) & 0x80, 0x80);  // a run of the red block first
}

TEST_F(DecoderTest, TgaHeaderCheckedByteForByte) {
    struct Case {
        std::string header;
        const char* caption;
        const char* text;
    };
    // The first tga_header argument is the image type: type 3 is neither 2 nor 10 and is refused
    // with the type message.
    const std::string grey = tga_header(3, 2, 2, 8) + std::string(4, '\x10');
    std::string with_id = tga_header(2, 1, 1, 24) + "abc";
    // Byte 0 is the image ID length; a nonzero one makes the first bytes differ from the ones the
    // decoder compares against.
    with_id[0] = 3;  // an image ID field: not the template
    // 11 bytes fall short of the first 12-byte read, giving the file-header error; 15 bytes pass
    // it but fall 3 short of the next 6, giving the info-header error.
    const Case cases[] = {
        {grey, "Invalid Image", "TGA file be type 2 or type 10 "},
        {with_id, "Invalid Image", "TGA file be type 2 or type 10 "},
        {std::string(11, '\0'), "ERROR", "Could not read file header"},
        {tga_header(2, 1, 1, 24).substr(0, 15), "ERROR", "Could not read info header"},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        DecodedTexture texture;
        EXPECT_FALSE(load_tga(texture, write_file("bad.tga", c.header)));
        EXPECT_EQ(texture.imageData, nullptr);
        // ElementsAre with one element means exactly one notice, given as caption|text.
        EXPECT_THAT(notices(), ElementsAre(std::string(c.caption) + "|" + c.text));
    }
}

TEST_F(DecoderTest, TgaWithUnsupportedSizeOrDepthIsInvalidTextureInformation) {
    // Refused in turn: 16-bit depth, type 10 at 8 bits, zero width and zero height. The 64 filler
    // bytes keep short data from being the cause.
    for (const std::string& header : {tga_header(2, 2, 2, 16), tga_header(10, 2, 2, 8),
                                      tga_header(2, 0, 2, 24), tga_header(2, 2, 0, 32)}) {
        boxes.boxes.clear();
        DecodedTexture texture;
        EXPECT_FALSE(load_tga(texture, write_file("bad.tga", header + std::string(64, '\x7f'))));
        EXPECT_EQ(texture.imageData, nullptr);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Invalid texture information");
        EXPECT_THAT(boxes.boxes[0].caption, MatchesRegex(decoder_caption_pattern("tga_loader.cpp")));
    }
}

// The low seven bits of a packet header plus one give its count: 0x82 is a run of 3, 0x83 a run of
// 4, and raw 0x02 holds 3 pixels. After the first 3 only 1 of the 4 places is left, so either
// second packet overflows.
TEST_F(DecoderTest, TgaRunPastTheLastPixelStopsAtTheBlock) {
    // 2 x 2 pixels: a run of 3, then a run of 4 whose last three pixels have no place. ASan sees
    // any write past the four pixels of the block.
    const std::string run_of_three =
        "\x82"
        "\x01\x02\x03";
    const std::string run_of_four =
        "\x83"
        "\x04\x05\x06";
    const std::string raw_of_three = std::string("\x02") +
                                     "\x07\x08\x09"
                                     "\x0a\x0b\x0c"
                                     "\x0d\x0e\x0f";
    for (const std::string& second_packet : {run_of_four, raw_of_three}) {
        boxes.boxes.clear();
        DecodedTexture texture;
        EXPECT_FALSE(load_tga(
            texture, write_file("over.tga", tga_header(10, 2, 2, 24) + run_of_three + second_packet)));
        EXPECT_EQ(texture.imageData, nullptr);
        EXPECT_THAT(notices(), ElementsAre("ERROR|Too many pixels read"));
    }
}

TEST_F(DecoderTest, TgaEndingEarlyNamesWhatWasMissing) {
    const Picture picture = make_picture(3, 2, 3, 1);
    const std::string plain = tga_file(picture, false);
    struct Case {
        std::string file;
        const char* text;
    };
    // A 3 x 2 image needs 6 pixels. The raw packet promises 3 pixels (9 bytes) but gives 3 bytes;
    // run 0x85 of 6 has only 2 of its 3 bytes; run 0x82 fills 3 and no next header follows.
    const Case cases[] = {
        {plain.substr(0, plain.size() - 1), "Could not read image data"},
        {tga_header(10, 3, 2, 24) + "\x02"
                                    "\x01\x02\x03",
         "Could not read image data"},  // raw packet cut short
        {tga_header(10, 3, 2, 24) + "\x85"
                                    "\x01\x02",
         "Could not read from file"},  // run pixel cut short
        {tga_header(10, 3, 2, 24) + "\x82"
                                    "\x01\x02\x03",
         "Could not read RLE header"},  // no next packet
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        DecodedTexture texture;
        EXPECT_FALSE(load_tga(texture, write_file("short.tga", c.file)));
        EXPECT_EQ(texture.imageData, nullptr);
        EXPECT_THAT(notices(), ElementsAre(std::string("ERROR|") + c.text));
    }
}

// 65535 × 65535 × 4 is 17,179,344,900 bytes, beyond a 32-bit size; the 0xff packet asks for a run
// of 128.
TEST_F(DecoderTest, TgaTooLargeToHoldIsRefusedBeforeAllocating) {
    // 65535 x 65535 x 4 bytes from an 18-byte file.
    DecodedTexture texture;
    EXPECT_FALSE(
        load_tga(texture, write_file("huge.tga", tga_header(10, 65535, 65535, 32) + "\xff\x01\x02\x03\x04")));
    EXPECT_EQ(texture.imageData, nullptr);
    EXPECT_THAT(notices(), ElementsAre("ERROR|Could not allocate memory for image"));
}

// A missing file is refused at open, before any header read, with a single notice.
TEST_F(DecoderTest, TgaMissingFileCannotBeOpened) {
    DecodedTexture texture;
    EXPECT_FALSE(load_tga(texture, path_of("missing.tga")));
    EXPECT_THAT(notices(), ElementsAre("ERROR|Could not open texture file"));
}

TEST_F(DecoderTest, TgaStreamDecoderReadsFromAnyStream) {
    const Picture picture = make_picture(4, 3, 4, 2);
    const std::string file = tga_file(picture, true);
    // fmemopen wants a non-const buffer; in "rb" mode it is only read, and read_tga decodes from
    // the FILE* just as from a file on disk.
    FILE* stream = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
    ASSERT_NE(stream, nullptr);
    DecodedTexture texture;
    EXPECT_TRUE(read_tga(stream, texture));
    std::fclose(stream);
    EXPECT_EQ(pixels_of(texture), bottom_row_first(picture, 4));
}

}  // namespace
