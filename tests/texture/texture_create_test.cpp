// Empty textures made for render targets, float buffers and shadow maps, read back from GL; the
// fatal checks of create, resize and the aspect; binding to texture units.
#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>

#include "gl_window_fixture.h"
#include "image_writers.h"
#include "report_capture.h"

namespace {

using testing::MatchesRegex;

class TextureCreateTest : public GlWindowTest {};

// The dots stand for any character, so the path matches with either separator; MatchesRegex must
// match the whole caption, and the line number is left open.
const char* const TEXTURE_CAPTION = "Error in file src.util.texture.texture.cpp:[0-9]+";

// With the fourth argument false the wrap is clamp-to-edge; the format test passes true and gets
// repeat instead.
TEST_F(TextureCreateTest, EmptyRgba8TargetWithClampAndLinearFiltering) {
    Texture texture;
    ASSERT_TRUE(texture.create(512, 512, false, false, GL_RGBA8));
    EXPECT_NE(texture.get_id(), 0u);
    // create only allocates GL storage, so no decoded pixels are held; bpp and format follow from
    // GL_RGBA8 alone.
    EXPECT_EQ(texture.imageData, nullptr);
    EXPECT_EQ(texture.bpp, 32u);
    EXPECT_EQ(texture.format, GLenum(GL_RGBA));

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture.get_id()) << "create leaves the texture bound";
    EXPECT_EQ(level_parameter(GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(level_parameter(GL_TEXTURE_HEIGHT), 512);
    EXPECT_EQ(level_parameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_GENERATE_MIPMAP), GL_FALSE);

    // The id is kept because destroy sets get_id back to 0, and glIsTexture on the old name then
    // shows the GL texture itself was deleted.
    const GLuint id = texture.get_id();
    texture.destroy();
    EXPECT_EQ(texture.get_id(), 0u);
    EXPECT_FALSE(glIsTexture(id));
}

// depth selects which set of expectations applies: the depth formats get nearest filtering and a
// nonzero depth size.
struct FormatCase {
    const char* name;
    GLint internal_format;
    bool depth;
};

class TextureFormatTest : public GlWindowTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormatTest, AllocatesWithTheFormatsParameters) {
    const FormatCase& c = GetParam();
    Texture texture;
    // Unlike the test above, the fourth argument is true, hence GL_REPEAT on both axes below.
    ASSERT_TRUE(texture.create(64, 32, false, true, c.internal_format));
    EXPECT_EQ(level_parameter(GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(level_parameter(GL_TEXTURE_HEIGHT), 32);
    EXPECT_EQ(level_parameter(GL_TEXTURE_INTERNAL_FORMAT), c.internal_format);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    if (c.depth) {
        // Shadow maps: nearest filtering and no comparison, whatever the filters said.
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        EXPECT_EQ(parameter(GL_TEXTURE_COMPARE_MODE), GL_NONE);
        EXPECT_EQ(parameter(GL_DEPTH_TEXTURE_MODE), GL_INTENSITY);
        // A depth size above 0 shows the depth format was really allocated; the colour formats
        // must report 0.
        EXPECT_GT(level_parameter(GL_TEXTURE_DEPTH_SIZE), 0);
    } else {
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(level_parameter(GL_TEXTURE_DEPTH_SIZE), 0);
    }
    texture.destroy();
}

// The names become the test-name suffixes, so each must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, TextureFormatTest,
    testing::Values(FormatCase{"Rgba8", GL_RGBA8, false}, FormatCase{"Rgba32F", GL_RGBA32F, false},
                    FormatCase{"Rgb32F", GL_RGB32F, false}, FormatCase{"Rgba16F", GL_RGBA16F, false},
                    FormatCase{"Rgb16F", GL_RGB16F, false}, FormatCase{"Depth16", GL_DEPTH_COMPONENT16, true},
                    FormatCase{"Depth24", GL_DEPTH_COMPONENT24, true}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST_F(TextureCreateTest, ResizeMakesANewTextureOfTheNewSize) {
    const std::string name = write_file("image.tga", tga_file(make_picture(4, 2, 4, 1), false));
    Texture texture;
    ASSERT_TRUE(texture.load(name, false, true, GL_NEAREST, GL_LINEAR));
    // resize refuses a texture still holding imageData (see the refusal cases), so this is a
    // precondition for the resize below.
    ASSERT_EQ(texture.imageData, nullptr) << "create released the decoded pixels";
    ASSERT_TRUE(texture.resize(16, 8));
    EXPECT_NE(texture.get_id(), 0u);
    EXPECT_EQ(texture.get_width(), 16u);
    EXPECT_EQ(texture.get_height(), 8u);
    EXPECT_EQ(level_parameter(GL_TEXTURE_WIDTH), 16);
    EXPECT_EQ(level_parameter(GL_TEXTURE_HEIGHT), 8);
    // Everything else stays as it was.
    EXPECT_EQ(texture.internal_format, 4);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    texture.destroy();
}

TEST_F(TextureCreateTest, MultisampleTextureLeavesThe2DBindingAlone) {
    Texture plain;
    plain.min_filter = GL_NEAREST;
    plain.mag_filter = GL_NEAREST;
    plain.internal_format = GL_RGBA8;
    plain.format = GL_RGBA;
    plain.width = plain.height = 4;
    // create with no arguments uses the fields set above.
    ASSERT_TRUE(plain.create());

    GLint max_samples = 0;
    // The sample count is the smaller of the driver's limit and 4.
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &max_samples);
    Texture multisample;
    // The sixth argument is the sample count; with samples the texture's target becomes
    // GL_TEXTURE_2D_MULTISAMPLE.
    ASSERT_TRUE(multisample.create(64, 64, false, false, GL_RGBA8, uint32_t(std::min(max_samples, 4))));
    EXPECT_EQ(multisample.target(), GLenum(GL_TEXTURE_2D_MULTISAMPLE));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D_MULTISAMPLE, &bound);
    EXPECT_EQ(GLuint(bound), multisample.get_id());
    EXPECT_EQ(level_parameter(GL_TEXTURE_WIDTH, 0, GL_TEXTURE_2D_MULTISAMPLE), 64);
    EXPECT_EQ(level_parameter(GL_TEXTURE_INTERNAL_FORMAT, 0, GL_TEXTURE_2D_MULTISAMPLE), GL_RGBA8);

    // The ordinary texture still bound to GL_TEXTURE_2D keeps its own filtering.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // With plain still bound to GL_TEXTURE_2D, the filter reads below are of plain and not of the
    // multisample texture.
    ASSERT_EQ(GLuint(bound), plain.get_id());
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    multisample.destroy();
    plain.destroy();
}

// bind(3) leaves GL_TEXTURE3 active; unbind(3) clears unit 3's 2D binding and makes unit 0 active
// again.
TEST_F(TextureCreateTest, BindLeavesItsUnitActiveAndUnbindGoesBackToUnitZero) {
    Texture texture;
    texture.create(4, 4, false, false, GL_RGBA8);
    texture.bind(3);
    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE3);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLuint(value), texture.get_id());

    Texture::unbind(3);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE3);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    glActiveTexture(GL_TEXTURE0);
    texture.destroy();
}

TEST_F(TextureCreateTest, AspectIsTheWidthOverTheHeight) {
    Texture texture;
    texture.width = 4;
    texture.height = 3;
    // 4 / 3 is about 1.333; the division is in floating point, not integer.
    EXPECT_DOUBLE_EQ(texture.get_aspect(), 4.0 / 3.0);
}

// What create, resize and get_aspect refuse: each ends the run with the texture module's report.
TEST_F(TextureCreateTest, RefusalsAreFatalReports) {
    // prepare puts the texture in the state to refuse, refused is the call expected to end the
    // run, and message is the report's text.
    struct Case {
        const char* what;
        std::function<void(Texture&)> prepare, refused;
        const char* message;
    };
    // GL_RGB is 6407, which is why that number appears in the message.
    const Case cases[] = {
        {"an internal format outside the table", [](Texture&) {},
         [](Texture& t) { t.create(512, 512, false, false, GL_RGB); }, "Unrecognized texture format 6407!"},
        {"creating twice", [](Texture& t) { t.create(4, 4, false, false, GL_RGBA8); },
         [](Texture& t) { t.create(); }, "Attempt to create an already initialized texture!"},
        {"resizing a texture never created", [](Texture&) {}, [](Texture& t) { t.resize(8, 8); },
         "Attempted to resize a texture that is not initialized!"},
        {"resizing with decoded pixels pending",
         [](Texture& t) { t.imageData = static_cast<unsigned char*>(std::malloc(16)); },
         [](Texture& t) { t.resize(8, 8); }, "Attempted to resize a texture with current imageData"},
        {"the aspect without a height",
         [](Texture& t) {
             // A zero height makes width / height a division by zero, which get_aspect refuses.
             t.width = 4;
             t.height = 0;
         },
         [](Texture& t) { t.get_aspect(); }, "Invalid texture!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture texture;
        c.prepare(texture);
        // The refused call's fatal report is caught here, so the loop can go on to the next case.
        const FatalReport report = capture_report([&] { c.refused(texture); });
        EXPECT_THAT(report.caption, MatchesRegex(TEXTURE_CAPTION));
        EXPECT_EQ(report_message(report), c.message);
        // free on a null pointer does nothing, so this covers the cases that never set imageData;
        // resetting it keeps destroy from seeing the freed buffer.
        std::free(texture.imageData);
        texture.imageData = nullptr;
        texture.destroy();
    }
}

// The match ignores case and needs a blank after "ati": "Corporation" holds "ati" followed by 'o'
// and is refused.
TEST(TextureVendor, GenerateMipmapFlagForAtiDriversOnly) {
    EXPECT_TRUE(vendor_uses_generate_mipmap_flag("ATI Technologies Inc."));
    EXPECT_TRUE(vendor_uses_generate_mipmap_flag("some ati driver"));
    EXPECT_FALSE(vendor_uses_generate_mipmap_flag("Mesa"));
    EXPECT_FALSE(vendor_uses_generate_mipmap_flag("Corporation"));  // "ati" but no blank after it
    EXPECT_FALSE(vendor_uses_generate_mipmap_flag("NVIDIA Corporation"));
}

// Any renderer naming llvmpipe, in any case, is held at 1; every other name, the empty one
// included, gets the given maximum of 16.
TEST(TextureRenderer, AnisotropyIsTheDriversMaximumExceptOnLlvmpipe) {
    const struct {
        const char* renderer;
        float expected;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1.0f},
        {"LLVMPIPE", 1.0f},
        {"softpipe", 16.0f},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 16.0f},
        {"", 16.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(texture_anisotropy(c.renderer, 16.0f), c.expected) << c.renderer;
}

}  // namespace
