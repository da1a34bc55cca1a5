// JPEG files made by libjpeg's compressor, compared with what libjpeg itself decodes from them;
// damaged files end in a failed decode, never in the library ending the process.
#include "util/texture/jpg_loader.h"

#include <gmock/gmock.h>

#include "decoder_fixture.h"
#include "image_encoders.h"
#include "image_writers.h"

namespace {

using testing::MatchesRegex;

// libjpeg's own decode, bottom row first, as RGBA with alpha 255.
std::vector<uint8_t> expected_rgba(const std::string& jpeg) {
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = libjpeg_rgb_rows(jpeg, width, height);
    Picture decoded{width, height, 3, rgb};
    return bottom_row_first(decoded, 4);
}

struct JpegCase {
    const char* name;
    bool grey;
    uint32_t width, height;
};

class JpegCorpusTest : public DecoderTest, public testing::WithParamInterface<JpegCase> {};

TEST_P(JpegCorpusTest, DecodesAsLibjpegDoesBottomRowFirst) {
    const JpegCase& c = GetParam();
    const std::string jpeg = jpeg_file(make_picture(c.width, c.height, 3, 4), c.grey, 95);
    DecodedTexture texture;
    ASSERT_TRUE(load_jpg(texture, write_file("image.jpg", jpeg)));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(texture.width, c.width);
    EXPECT_EQ(texture.height, c.height);
    EXPECT_EQ(texture.bpp, 32u);
    EXPECT_EQ(texture.format, GLenum(GL_RGBA));
    const std::vector<uint8_t> pixels = pixels_of(texture);
    EXPECT_EQ(pixels, expected_rgba(jpeg));

    // The top-left block is red in the picture: it comes out in the last row, reddish (or, in grey,
    // the same in all three channels).
    const uint8_t* top_left = &pixels[size_t(c.height - 1) * c.width * 4];
    if (c.grey) {
        EXPECT_EQ(top_left[0], top_left[1]);
        EXPECT_EQ(top_left[1], top_left[2]);
    } else {
        EXPECT_GT(top_left[0], 200);
        EXPECT_LT(top_left[1], 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegCorpusTest,
                         testing::Values(JpegCase{"Colour", false, 24, 16},
                                         JpegCase{"ColourOddSize", false, 13, 7},
                                         JpegCase{"Grey", true, 16, 9}),
                         [](const testing::TestParamInfo<JpegCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DecoderTest, DamagedJpegFailsWithTheInvalidTextureNotice) {
    const std::string good = jpeg_file(make_picture(16, 16, 3, 1), false, 90);
    std::string huge = good;
    // The frame header (SOF0) gives height and width at bytes 5 to 8 after its marker.
    const size_t frame = huge.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    huge.replace(frame + 5, 4, "\xea\x60\xea\x60");  // 60000 x 60000
    const std::string files[] = {good.substr(0, 20), "not a jpeg at all", std::string(), huge};
    for (const std::string& bytes : files) {
        boxes.boxes.clear();
        DecodedTexture texture;
        EXPECT_FALSE(load_jpg(texture, write_file("bad.jpg", bytes)));
        EXPECT_EQ(texture.imageData, nullptr);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Invalid texture information");
        EXPECT_THAT(boxes.boxes[0].caption, MatchesRegex(decoder_caption_pattern("jpg_loader.cpp")));
    }
}

TEST_F(DecoderTest, MissingJpegIsInvalidTextureInformation) {
    DecodedTexture texture;
    EXPECT_FALSE(load_jpg(texture, path_of("missing.jpg")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid texture information");
}

TEST_F(DecoderTest, JpegStreamDecoderGivesLibjpegsReason) {
    std::string bytes = "\xff\xd8\xff\xd9";  // start of image, then straight to its end
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(stream, nullptr);
    Image image(3);
    std::string reason;
    EXPECT_FALSE(image.read_jpeg(stream, &reason));
    std::fclose(stream);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(image.width, 0u);
    EXPECT_TRUE(image.pixels.empty());
}

TEST_F(DecoderTest, TruncatedScanStillDecodesWhatLibjpegRecovers) {
    // libjpeg only warns about a cut-off scan and fills the rest: the picture keeps its size.
    const std::string good = jpeg_file(make_picture(32, 32, 3, 1), false, 90);
    DecodedTexture texture;
    ASSERT_TRUE(load_jpg(texture, write_file("cut.jpg", good.substr(0, good.size() * 2 / 3))));
    EXPECT_EQ(texture.width, 32u);
    EXPECT_EQ(texture.height, 32u);
}

}  // namespace
