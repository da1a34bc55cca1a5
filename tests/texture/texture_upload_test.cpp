// Images loaded from files into GL: every decoder's bottom-row-first pixels put the image's
// top-left pixel at texture coordinate (0, 1); the internal format and the filtering rules.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "gl_window_fixture.h"
#include "image_encoders.h"
#include "image_writers.h"
#include "read_back.h"

namespace {

// The texel rows of the bound texture's level 0 as RGBA, row 0 being texture coordinate t = 0.
std::vector<uint8_t> texels(const Texture& texture) {
    return bound_texture_rgba_bytes(int(texture.get_width()), int(texture.get_height()));
}

struct FileCase {
    const char* name;
    const char* file;
    GLint internal_format;
};

class TextureUploadTest : public GlWindowTest, public testing::WithParamInterface<FileCase> {
protected:
    // A 6 x 4 picture with a red top-left 2 x 1 block, in the case's file format.
    std::string write_picture(const std::string& file) {
        const Picture picture = make_picture(6, 4, 3, 2);
        const std::string ending = file.substr(file.rfind('.') + 1);
        if (ending == "tga") return write_file(file, tga_file(picture, true));
        if (ending == "TGA") return write_file(file, tga_file(make_picture(6, 4, 4, 2), false));
        if (ending == "jpeg") return write_file(file, jpeg_file(picture, false, 100));
        const std::string path = path_of(file);
        const std::string type = ending == "bmp" ? "BMP3:" : "PNG24:";
        EXPECT_TRUE(convert_picture(picture, "-type TrueColor " + type, path));
        return path;
    }
};

TEST_P(TextureUploadTest, TopLeftPixelEndsAtTextureCoordinateZeroOne) {
    const FileCase& c = GetParam();
    Texture texture;
    ASSERT_TRUE(texture.load(write_picture(c.file), false, false, GL_NEAREST, GL_NEAREST));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(texture.imageData, nullptr);
    EXPECT_EQ(texture.internal_format, c.internal_format);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the caller's unpack alignment is back";
    ASSERT_EQ(texture.get_width(), 6u);
    ASSERT_EQ(texture.get_height(), 4u);

    const std::vector<uint8_t> rgba = texels(texture);
    const uint8_t* top_left = &rgba[size_t(texture.get_height() - 1) * texture.get_width() * 4];
    EXPECT_GT(top_left[0], 240);
    EXPECT_LT(top_left[1], 20);
    EXPECT_LT(top_left[2], 20);
    EXPECT_EQ(top_left[3], 255);
    const uint8_t* bottom_left = rgba.data();
    EXPECT_LT(bottom_left[0], 200) << "the bottom row is not red";

    // Drawn over the whole viewport, the red texel shows in the top-left corner of the window.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    texture.draw(0, 0, 1, 1);
    const std::array<int, 4> corner = read_pixel(0, HEIGHT - 1);
    EXPECT_GT(corner[0], 240);
    EXPECT_LT(corner[1], 20);
    texture.destroy();
}

// A 24-bit TGA keeps three components; the decoders that make RGBA give four.
INSTANTIATE_TEST_SUITE_P(Files, TextureUploadTest,
                         testing::Values(FileCase{"Tga24RunLength", "image.tga", 3},
                                         FileCase{"Tga32UpperCase", "image.TGA", 4},
                                         FileCase{"Bmp", "image.bmp", 4}, FileCase{"Jpeg", "image.jpeg", 4},
                                         FileCase{"PngUpperCase", "image.PNG", 4}),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             return std::string(info.param.name);
                         });

class TextureFilterTest : public GlWindowTest {};

TEST_F(TextureFilterTest, MipmapsUseTrilinearFilteringAndTheAnisotropyForTheDriver) {
    const std::string name = write_file("image.tga", tga_file(make_picture(16, 8, 3, 1), false));
    Texture texture;
    // Filters given with a mipmap request have no say.
    ASSERT_TRUE(texture.load(name, true, true, GL_NEAREST, GL_NEAREST));
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    // The test server's llvmpipe is held at 1; other drivers get their maximum.
    GLfloat max_anisotropy = 0, anisotropy = 0;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_GT(max_anisotropy, 1.0f);
    EXPECT_EQ(anisotropy, renderer.find("llvmpipe") != std::string::npos ? 1.0f : max_anisotropy) << renderer;
    // The chain exists down to 1 x 1.
    EXPECT_EQ(level_parameter(GL_TEXTURE_WIDTH, 1), 8);
    EXPECT_EQ(level_parameter(GL_TEXTURE_WIDTH, 4), 1);
    texture.destroy();
}

TEST_F(TextureFilterTest, WithoutMipmapsTheGivenFiltersApply) {
    const std::string name = write_file("image.tga", tga_file(make_picture(4, 4, 4, 1), false));
    Texture texture;
    ASSERT_TRUE(texture.load(name, false, false, GL_NEAREST, GL_LINEAR));
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    texture.destroy();

    // The constructor's short form: linear filtering both ways.
    Texture constructed(name, false, true);
    EXPECT_NE(constructed.get_id(), 0u);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    constructed.destroy();
}

}  // namespace
