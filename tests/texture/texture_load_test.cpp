// How load picks a decoder by the file name's ending and ends the run when decoding fails. Every
// case here fails before anything reaches GL, so no window is needed.
#include <gtest/gtest.h>

#include "decoder_fixture.h"
#include "image_encoders.h"

namespace {

class TextureLoadTest : public DecoderTest {};

// stderr of a run that ends in the fatal report of a failed load.
std::string fatal_load_report(const std::string& name) {
    return "Error in file src.util.texture.texture.cpp:[0-9]+\n\nFailed to load texture " + name + "\n$";
}

TEST_F(TextureLoadTest, UnsupportedEndingShowsItsNoticeThenEndsTheRun) {
    const std::string name = path_of("Logo.GIF");
    write_file("Logo.GIF", "GIF89a");
    const std::string notice =
        "^Unsupported image format!\nSorry, image format .gif is not yet supported.\nTry .tga or .png.\n";
    Texture texture;
    EXPECT_EXIT(texture.load(name), testing::ExitedWithCode(1), notice + fatal_load_report(name));
    EXPECT_EXIT(Texture(name, false, true), testing::ExitedWithCode(1), notice + fatal_load_report(name));
    // Names shorter than an ending are quoted whole.
    EXPECT_EXIT(
        texture.load("gi"), testing::ExitedWithCode(1),
        "^Unsupported image format!\nSorry, image format gi is not yet supported.\nTry .tga or .png.\n" +
            fatal_load_report("gi"));
}

TEST_F(TextureLoadTest, PaletteBitmapFailsWithoutANoticeThenEndsTheRun) {
    const std::string name = path_of("palette.bmp");
    ASSERT_TRUE(convert_picture(make_picture(4, 4, 3, 2), "-type Palette BMP3:", name));
    Texture texture;
    EXPECT_EXIT(texture.load(name, false, false), testing::ExitedWithCode(1), "^" + fatal_load_report(name));
}

TEST_F(TextureLoadTest, EndingIsComparedInLowerCase) {
    // Each damaged file names its decoder through the notice it gives (the JPEG decoder first
    // writes libjpeg's reason on a line of its own).
    struct Case {
        const char* file;
        bool jpeg;
    };
    const Case cases[] = {{"bad.TGA", false}, {"bad.Jpeg", true}, {"bad.jpeg", true}, {"bad.JPG", true}};
    for (const Case& c : cases) {
        const std::string name = write_file(c.file, std::string(40, '\x01'));
        const std::string notice =
            c.jpeg ? name +
                         ": [^\n]+\nERROR at src.util.texture.jpg_loader.cpp:[0-9]+\nInvalid texture "
                         "information\n"
                   : "Invalid Image\nTGA file be type 2 or type 10 \n";
        Texture texture;
        EXPECT_EXIT(texture.load(name, true, true), testing::ExitedWithCode(1),
                    "^" + notice + fatal_load_report(name))
            << c.file;
    }
}

}  // namespace
