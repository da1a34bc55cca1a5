// The intermediate picture of the JPEG and BMP decoders.
#include "util/texture/image.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A 2 by 3 RGB image filled with 0 to 17 must come out with its last row (bytes 12 to 17) first,
// each pixel gaining an alpha of 255.
TEST(Image, ToRgbaPutsTheLastRowFirstWithOpaqueAlpha) {
    Image image(3);
    ASSERT_TRUE(image.allocate(2, 3));
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i);
    unsigned char* rgba = image.to_rgba();
    ASSERT_NE(rgba, nullptr);
    const std::vector<uint8_t> got(rgba, rgba + 2 * 3 * 4);
    // The buffer from to_rgba is released with std::free.
    std::free(rgba);
    EXPECT_EQ(got, (std::vector<uint8_t>{12, 13, 14, 255, 15, 16, 17, 255,  //
                                         6,  7,  8,  255, 9,  10, 11, 255,  //
                                         0,  1,  2,  255, 3,  4,  5,  255}));
}

// A one-channel image copies its single sample into red, green and blue.
TEST(Image, GreyImageSpreadsItsSampleOverRedGreenAndBlue) {
    Image image(1);
    ASSERT_TRUE(image.allocate(2, 1));
    image.pixels = {40, 200};
    unsigned char* rgba = image.to_rgba();
    ASSERT_NE(rgba, nullptr);
    const std::vector<uint8_t> got(rgba, rgba + 8);
    std::free(rgba);
    EXPECT_EQ(got, (std::vector<uint8_t>{40, 40, 40, 255, 200, 200, 200, 255}));
}

// An unallocated image gives no RGBA buffer; a 65535 by 65535 allocation is refused and leaves
// width 0 and no pixels, while 8192 by 1 is accepted at 3 bytes per pixel.
TEST(Image, EmptyOrOversizedImagesHoldNoPixels) {
    Image image(3);
    EXPECT_EQ(image.to_rgba(), nullptr);
    EXPECT_FALSE(image.allocate(65535, 65535));
    EXPECT_EQ(image.width, 0u);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_TRUE(image.allocate(8192, 1));
    EXPECT_EQ(image.pixels.size(), 8192u * 3);
}

}  // namespace
