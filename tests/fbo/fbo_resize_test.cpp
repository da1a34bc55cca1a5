// Resizing follows the window: attachments are remade at the new size and stay attached; the
// same size changes nothing; drivers without non-power-of-two textures get a square power of two.
#include "fbo_fixture.h"

namespace {

// Leaves `name` bound to GL_RENDERBUFFER_EXT afterwards. The size starts at -1 so that a query
// which writes nothing fails against any real size.
GLint renderbuffer_size(GLuint name, GLenum which) {
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, name);
    GLint size = -1;
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, which, &size);
    return size;
}

// Same-size resize must keep every GL name. Equal ids afterwards mean nothing was deleted and made
// again.
TEST_F(FboTest, ResizeToTheCurrentSizeChangesNothing) {
    FBO fbo(64, 48, 2);
    // On drivers without non-power-of-two textures the sizes are rounded, so 64x48 would not be
    // the size the FBO holds.
    if (!GLEW_ARB_texture_non_power_of_two) GTEST_SKIP() << "sizes are rounded on this driver";
    // The names are taken before the resize so they can be compared with the names afterwards.
    const GLuint id = fbo.id, depth = fbo.depth_buffer;
    std::vector<GLuint> names;
    for (const auto& texture : fbo.textures) names.push_back(texture->get_id());

    fbo.resize(64, 48);
    EXPECT_EQ(fbo.id, id);
    EXPECT_EQ(fbo.depth_buffer, depth);
    ASSERT_EQ(fbo.textures.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(fbo.textures[i]->get_id(), names[i]);
    EXPECT_TRUE(glIsRenderbufferEXT(depth));
}

TEST_F(FboTest, ResizeRemakesTheDepthBufferAndColourTextures) {
    if (!GLEW_ARB_texture_non_power_of_two) GTEST_SKIP() << "sizes are rounded on this driver";
    // With 2 as the last argument, the checks below expect a depth renderbuffer and no depth
    // texture.
    FBO fbo(64, 48, 2);
    fbo.resize(100, 30);
    EXPECT_EQ(fbo.width, 100);
    EXPECT_EQ(fbo.height, 30);
    // The fixture starts unbound, so resize must leave framebuffer 0 bound.
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_EXT), 0);

    ASSERT_NE(fbo.depth_buffer, 0u);
    EXPECT_EQ(fbo.depth_texture, nullptr);
    EXPECT_EQ(renderbuffer_size(fbo.depth_buffer, GL_RENDERBUFFER_WIDTH_EXT), 100);
    EXPECT_EQ(renderbuffer_size(fbo.depth_buffer, GL_RENDERBUFFER_HEIGHT_EXT), 30);
    for (const auto& texture : fbo.textures) {
        EXPECT_EQ(level_parameter(*texture, GL_TEXTURE_WIDTH), 100);
        EXPECT_EQ(level_parameter(*texture, GL_TEXTURE_HEIGHT), 30);
        EXPECT_EQ(level_parameter(*texture, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA32F);
    }

    // attachment_parameter reads whatever is bound to GL_FRAMEBUFFER, so the FBO is bound first.
    // It is unbound again afterwards so later steps start from the fixture's state.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.id);
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_EQ(
        GLuint(attachment_parameter(GL_DEPTH_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT)),
        fbo.depth_buffer);
    // Colour textures are expected at consecutive attachment points: texture i at
    // GL_COLOR_ATTACHMENT0_EXT + i.
    for (size_t i = 0; i < fbo.textures.size(); ++i)
        EXPECT_EQ(GLuint(attachment_parameter(GLenum(GL_COLOR_ATTACHMENT0_EXT + i),
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT)),
                  fbo.textures[i]->get_id());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    // Still a working target at the new size.
    fbo.bind(true);
    // Binding takes the viewport to the new size, 100x30, not the window's 320x180.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 100, 30}));
    fill_viewport(0.25f, 0.25f, 0.25f, 1.0f);
    fbo.unbind();
    // The second colour texture is read, so the fill must reach more than the first attachment.
    const std::vector<float> pixels = read_back(*fbo.get_texture(1));
    // 100 * 30 texels of 4 floats each gives 12000 values.
    ASSERT_EQ(pixels.size(), size_t(100 * 30 * 4));
    // The red channel of the last texel, the far corner from the origin, shows the fill covered
    // the whole new size.
    EXPECT_NEAR(pixels[pixels.size() - 4], 0.25f, 1e-3f);
}

// With 4 as the last argument the depth is a texture. It must be remade at 80x40 and stay
// GL_DEPTH_COMPONENT32.
TEST_F(FboTest, ResizeKeepsADepthTexture) {
    if (!GLEW_ARB_texture_non_power_of_two) GTEST_SKIP() << "sizes are rounded on this driver";
    FBO fbo(32, 32, 4);
    fbo.resize(80, 40);
    EXPECT_EQ(fbo.depth_buffer, 0u);
    ASSERT_NE(fbo.depth_texture, nullptr);
    EXPECT_EQ(level_parameter(*fbo.depth_texture, GL_TEXTURE_WIDTH), 80);
    EXPECT_EQ(level_parameter(*fbo.depth_texture, GL_TEXTURE_HEIGHT), 40);
    EXPECT_EQ(level_parameter(*fbo.depth_texture, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT32);
    EXPECT_EQ(level_parameter(*fbo.get_texture(0), GL_TEXTURE_WIDTH), 80);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.id);
    // The depth attachment must be a texture, not a renderbuffer.
    EXPECT_EQ(attachment_parameter(GL_DEPTH_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT),
              GL_TEXTURE);
    EXPECT_EQ(
        GLuint(attachment_parameter(GL_DEPTH_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT)),
        fbo.depth_texture->get_id());
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// `outer` stays bound across the resize. resize must hand back that binding rather than 0.
TEST_F(FboTest, ResizeRestoresTheFramebufferBoundBefore) {
    if (!GLEW_ARB_texture_non_power_of_two) GTEST_SKIP() << "sizes are rounded on this driver";
    FBO outer(16, 16, 1);
    FBO resized(16, 16, 5);
    outer.bind(false);
    resized.resize(32, 32);
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), outer.id);
    outer.unbind();
}

// A 0x0 request is raised to 1x1, both in the fields and in the texture's level 0.
TEST_F(FboTest, ZeroSizeFromAMinimisedWindowBecomesOnePixel) {
    if (!GLEW_ARB_texture_non_power_of_two) GTEST_SKIP() << "sizes are rounded on this driver";
    FBO fbo(16, 16, 1);
    fbo.resize(0, 0);
    EXPECT_EQ(fbo.width, 1);
    EXPECT_EQ(fbo.height, 1);
    EXPECT_EQ(level_parameter(*fbo.get_texture(0), GL_TEXTURE_WIDTH), 1);
}

// The result is the largest power of two strictly below the width: 1024 gives 512 and 1025 gives
// 1024. Widths of 2 or less, zero and negatives included, give 1.
TEST(FboPowerOfTwo, LargestPowerOfTwoBelowTheWidth) {
    const struct {
        int width, size;
    } cases[] = {{1280, 1024}, {1024, 512}, {1025, 1024}, {1023, 512}, {1920, 1024}, {2048, 1024},
                 {2049, 2048}, {3, 2},      {2, 1},       {1, 1},      {0, 1},       {-5, 1}};
    // Each failure names its width.
    for (const auto& c : cases) EXPECT_EQ(fbo::power_of_two_size(c.width), c.size) << "width " << c.width;
}

}  // namespace
