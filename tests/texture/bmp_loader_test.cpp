// Bitmaps written by ImageMagick's convert: 24-bit with and without row padding, and the kinds
// the reader refuses.
#include "util/texture/bmp_loader.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "decoder_fixture.h"
#include "image_encoders.h"

namespace {

// Slurps the whole file in binary mode into a string.
std::string read_whole(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

class BmpTest : public DecoderTest {
protected:
    // A 24-bit BMP of the picture; checks that convert wrote what the test needs.
    std::string true_colour_bmp(const Picture& picture, const std::string& name) {
        const std::string path = path_of(name);
        // EXPECT rather than ASSERT, so the path is still returned when a header check fails.
        EXPECT_TRUE(convert_picture(picture, "-type TrueColor BMP3:", path));
        const std::string bytes = read_whole(path);
        // In the BMP headers, offset 28 holds the bit count and offset 30 the compression.
        EXPECT_EQ(le16(bytes, 28), 24u) << "bit count";
        EXPECT_EQ(le32(bytes, 30), 0u) << "compression";
        return path;
    }
};

class BmpCorpusTest : public BmpTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(BmpCorpusTest, DecodesToRgbaBottomRowFirst) {
    const uint32_t width = GetParam();
    const Picture picture = make_picture(width, 3, 3, 1);
    DecodedTexture texture;
    ASSERT_TRUE(load_bmp(texture, true_colour_bmp(picture, "image.bmp")));
    // A good bitmap must decode without any notice, into a 32-bit RGBA texture of the picture's
    // size.
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(texture.width, width);
    EXPECT_EQ(texture.height, 3u);
    EXPECT_EQ(texture.bpp, 32u);
    EXPECT_EQ(texture.format, GLenum(GL_RGBA));
    EXPECT_EQ(pixels_of(texture), bottom_row_first(picture, 4));
}

// Rows of 12 bytes need no padding; 5 and 7 pixels need 1 and 3 bytes of it.
INSTANTIATE_TEST_SUITE_P(RowWidths, BmpCorpusTest, testing::Values(4u, 5u, 7u));

TEST_F(BmpTest, ZeroImageSizeFieldFallsBackToFourByteRows) {
    // Uncompressed bitmaps may leave the image size field 0; the rows are still padded to 4 bytes.
    const Picture picture = make_picture(5, 4, 3, 1);
    std::string bytes = read_whole(true_colour_bmp(picture, "sized.bmp"));
    // Offset 34 is the image size field of the info header.
    bytes.replace(34, 4, std::string(4, '\0'));
    DecodedTexture texture;
    ASSERT_TRUE(load_bmp(texture, write_file("unsized.bmp", bytes)));
    EXPECT_EQ(pixels_of(texture), bottom_row_first(picture, 4));
}

TEST_F(BmpTest, ResultCodesOfTheReader) {
    const Picture picture = make_picture(5, 3, 3, 1);
    const std::string good = read_whole(true_colour_bmp(picture, "good.bmp"));
    std::string bad_offset = good;
    // Offset 10 is the file header's pixel data offset.
    bad_offset.replace(10, 4, std::string("\xff\xff\xff\x7f", 4));  // far beyond the end
    std::string top_down = good;
    // Offset 22 is the height; a negative height means rows stored top first, which the reader
    // refuses.
    top_down.replace(22, 4, std::string("\xfd\xff\xff\xff", 4));  // height -3
    ASSERT_TRUE(convert_picture(picture, "-type Palette BMP3:", path_of("palette.bmp")));
    // The palette file must not be 24-bit, or its case would test the supported kind.
    ASSERT_NE(le16(read_whole(path_of("palette.bmp")), 28), 24u);

    struct Case {
        const char* what;
        std::string name;
        int result;
    };
    const Case cases[] = {
        {"missing file", path_of("missing.bmp"), BMP_FILE_NOT_FOUND},
        {"palette", path_of("palette.bmp"), BMP_UNSUPPORTED},
        {"top-down", write_file("top_down.bmp", top_down), BMP_UNSUPPORTED},
        {"headers cut", write_file("cut_header.bmp", good.substr(0, 50)), BMP_TRUNCATED},
        {"pixels cut", write_file("cut_pixels.bmp", good.substr(0, good.size() - 10)), BMP_TRUNCATED},
        {"offset past the end", write_file("bad_offset.bmp", bad_offset), BMP_TRUNCATED},
    };
    for (const Case& c : cases) {
        Image image(3);
        // Both entry points fail: read_bmp returns the code with no pixels kept, and load_bmp
        // returns false with imageData left null.
        EXPECT_EQ(image.read_bmp(c.name), c.result) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
        DecodedTexture texture;
        EXPECT_FALSE(load_bmp(texture, c.name)) << c.what;
        EXPECT_EQ(texture.imageData, nullptr) << c.what;
    }
    EXPECT_TRUE(boxes.boxes.empty()) << "the bitmap reader fails without a notice";
}

TEST_F(BmpTest, SeekOutsideAMemoryStreamFails) {
    // A memory stream, unlike a file, refuses to seek past its end.
    std::string bytes = read_whole(true_colour_bmp(make_picture(3, 3, 3, 1), "small.bmp"));
    // An offset of 65535 lies far past this small file's end.
    bytes.replace(10, 4, std::string("\xff\xff\x00\x00", 4));
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(stream, nullptr);
    Image image(3);
    EXPECT_EQ(image.read_bmp(stream), BMP_SEEK_FAILED);
    // The stream reads straight from `bytes`, which stays alive until the stream is closed here.
    std::fclose(stream);
}

TEST_F(BmpTest, EmptyBitmapIsInvalidTextureInformation) {
    std::string bytes = read_whole(true_colour_bmp(make_picture(2, 2, 3, 1), "two.bmp"));
    // Offset 18 is the width; a width of 0 gets past the reader, but load_bmp rejects it with
    // exactly one notice.
    bytes.replace(18, 4, std::string(4, '\0'));  // width 0
    DecodedTexture texture;
    EXPECT_FALSE(load_bmp(texture, write_file("empty.bmp", bytes)));
    EXPECT_EQ(texture.imageData, nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid texture information");
    EXPECT_THAT(boxes.boxes[0].caption, testing::MatchesRegex(decoder_caption_pattern("bmp_loader.cpp")));
}

}  // namespace
