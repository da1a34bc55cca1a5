// Binding saves and restores the previous target, rendering lands in the colour textures and
// their mipmaps, and the textures are handed out and drawn.
#include <cmath>

#include "fbo_fixture.h"
#include "read_back.h"
#include "report_capture.h"

namespace {

// One and a half steps of an 8-bit channel, so colours stored in RGBA8 textures pass after
// rounding: 0.5 is stored as 128 and reads back as 0.50196, 0.002 off, well inside 0.0059.
constexpr float TOLERANCE = 1.5f / 255;

// Counts the pixels with any channel off by more than TOLERANCE and reports only that count and
// the first pixel; an empty read is a fatal assertion, since pixels[0] would then be out of range
// and nothing would have been checked.
void expect_colour(const std::vector<float>& pixels, float r, float g, float b, float a) {
    ASSERT_FALSE(pixels.empty());
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (std::fabs(pixels[i] - r) > TOLERANCE || std::fabs(pixels[i + 1] - g) > TOLERANCE ||
            std::fabs(pixels[i + 2] - b) > TOLERANCE || std::fabs(pixels[i + 3] - a) > TOLERANCE)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "first pixel " << pixels[0] << " " << pixels[1] << " " << pixels[2] << " "
                        << pixels[3];
}

// The texture is bound first because bound_texture_rgba reads whatever is bound to GL_TEXTURE_2D,
// here at the given mip level.
std::vector<float> read_level(const Texture& texture, GLint level) {
    texture.bind(0);
    return bound_texture_rgba(level);
}

// Type 2 has three colour textures, so binding must switch to the FBO, size the viewport to 64x32
// and draw to all three attachments; fbo_pushed 0 is the saved id of the window's framebuffer.
TEST_F(FboTest, BindTargetsTheFboAndUnbindRestoresTheWindow) {
    FBO fbo(64, 32, 2);
    const GLint window_draw_buffer = integer(GL_DRAW_BUFFER);
    const GLint window_read_buffer = integer(GL_READ_BUFFER);

    fbo.bind(false);
    EXPECT_EQ(fbo.fbo_pushed, 0);
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), fbo.id);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 64, 32}));
    EXPECT_EQ(integer(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0_EXT);
    EXPECT_EQ(integer(GL_DRAW_BUFFER1), GL_COLOR_ATTACHMENT1_EXT);
    EXPECT_EQ(integer(GL_DRAW_BUFFER2), GL_COLOR_ATTACHMENT2_EXT);
    // Changing the read buffer while bound checks that unbind puts back the window's own read
    // buffer rather than keeping this one.
    glReadBuffer(GL_COLOR_ATTACHMENT1_EXT);  // the FBO's own read buffer is free to change

    fbo.unbind();
    // -1 is the "not bound" mark that bind and unbind assert on.
    EXPECT_EQ(fbo.fbo_pushed, -1);
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, WIDTH, HEIGHT}));
    EXPECT_EQ(integer(GL_DRAW_BUFFER), window_draw_buffer);
    EXPECT_EQ(integer(GL_READ_BUFFER), window_read_buffer);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each bind saves the framebuffer bound at that moment in fbo_pushed, so the inner FBO holds the
// outer's id and its unbind returns to the outer, with the outer's viewport and draw buffers.
TEST_F(FboTest, NestedBindsUnwindInReverseOrder) {
    FBO outer(64, 32, 2);
    FBO inner(16, 8, 1);

    outer.bind(false);
    inner.bind(false);
    EXPECT_EQ(GLuint(inner.fbo_pushed), outer.id);
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), inner.id);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 16, 8}));

    inner.unbind();
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), outer.id);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 64, 32}));
    // The outer FBO still draws to all three of its targets.
    EXPECT_EQ(integer(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0_EXT);
    EXPECT_EQ(integer(GL_DRAW_BUFFER1), GL_COLOR_ATTACHMENT1_EXT);
    EXPECT_EQ(integer(GL_DRAW_BUFFER2), GL_COLOR_ATTACHMENT2_EXT);

    outer.unbind();
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, WIDTH, HEIGHT}));
}

// The second bind fails its assertion before touching the saved state, so fbo_pushed still names
// the window and the closing unbind can return there.
TEST_F(FboTest, BindingTwiceWithoutUnbindIsFatal) {
    FBO fbo(16, 16, 1);
    fbo.bind(false);
    const FatalReport report = capture_report([&] { fbo.bind(false); });
    EXPECT_EQ(report_message(report), "Failed assert fbo_pushed < 0");
    EXPECT_TRUE(reported_from(report, "src\\util\\fbo\\fbo.cpp")) << report.caption;
    EXPECT_EQ(fbo.fbo_pushed, 0) << "the first binding's saved state survives";
    fbo.unbind();
}

// Unbinding a never-bound FBO fails its assertion and leaves the window's framebuffer bound.
TEST_F(FboTest, UnbindWithoutBindIsFatal) {
    FBO fbo(16, 16, 1);
    EXPECT_EQ(report_message(capture_report([&] { fbo.unbind(); })), "Failed assert fbo_pushed >= 0");
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
}

// A fourth colour texture is attached by hand to the bound FBO, giving type 2 four textures; the
// test is skipped on drivers with fewer than four draw buffers, where adding it would already
// fail.
TEST_F(FboTest, MoreThanThreeColourTexturesCannotBeBound) {
    if (integer(GL_MAX_DRAW_BUFFERS) < 4) GTEST_SKIP() << "driver offers fewer than four draw buffers";
    FBO fbo(16, 16, 2);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.id);
    fbo.add_color_texture(GL_RGBA8);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    EXPECT_EQ(report_message(capture_report([&] { fbo.bind(false); })),
              "Can only draw to 3 buffers at a time here");
    fbo.unbind();
}

struct RenderCase {
    int type;
    float r, g, b, a;
};

// Names a failing case by its type alone.
void PrintTo(const RenderCase& c, std::ostream* out) { *out << "type " << c.type; }

class FboRenderTest : public FboTest, public testing::WithParamInterface<RenderCase> {};

// bind(true) clears, the quad fills, and unbind is what rebuilds mipmaps; levels 1 and 4 of a
// 32x16 texture are 16x8 and 2x1. A texture without mipmaps reports width 0 at level 1, meaning no
// level was allocated.
TEST_P(FboRenderTest, DrawnColourReachesEveryTextureAndItsMipmaps) {
    const RenderCase& c = GetParam();
    FBO fbo(32, 16, c.type);
    fbo.bind(true);
    fill_viewport(c.r, c.g, c.b, c.a);
    fbo.unbind();

    for (const auto& texture : fbo.textures) {
        expect_colour(read_back(*texture), c.r, c.g, c.b, c.a);
        if (texture->mipmap) {
            // Rebuilt by unbind.
            expect_colour(read_level(*texture, 1), c.r, c.g, c.b, c.a);
            expect_colour(read_level(*texture, 4), c.r, c.g, c.b, c.a);
        } else {
            // Never sampled through a chain, so none is built.
            texture->bind(0);
            GLint level_width = -1;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level_width);
            EXPECT_EQ(level_width, 0);
        }
    }

    // Binding with clear set wipes every texture to 0,0,0,0 even with nothing drawn.
    fbo.bind(true);  // clearing wipes the last frame
    fbo.unbind();
    for (const auto& texture : fbo.textures) expect_colour(read_back(*texture), 0, 0, 0, 0);
}

// One case per FBO type, each with its own colour so that a texture left over from another case
// would not match.
INSTANTIATE_TEST_SUITE_P(
    Types, FboRenderTest,
    testing::Values(RenderCase{1, 0.25f, 0.5f, 0.75f, 1.0f}, RenderCase{2, 0.125f, 0.875f, 0.5f, 0.5f},
                    RenderCase{3, 1.0f, 0.0f, 0.375f, 0.25f}, RenderCase{4, 0.5f, 0.25f, 0.0f, 1.0f},
                    RenderCase{5, 0.0f, 1.0f, 1.0f, 0.75f}),
    [](const testing::TestParamInfo<RenderCase>& info) { return "Type" + std::to_string(info.param.type); });

// Type 5 has one RGBA8 texture; bind(false) skips the clear, so the earlier fill is still there.
TEST_F(FboTest, BindWithoutClearKeepsTheContents) {
    FBO fbo(16, 16, 5);
    fbo.bind(true);
    fill_viewport(0.5f, 0.5f, 1.0f, 1.0f);
    fbo.unbind();
    fbo.bind(false);
    fbo.unbind();
    expect_colour(read_back(*fbo.get_texture(0)), 0.5f, 0.5f, 1.0f, 1.0f);
}

// Attachment 1 is cleared green behind the FBO's back, so drawing any texture but 0 would show
// green. The current colour modulates the texture: (1, 0.5, 0.25) times (0.5, 1, 1) gives (0.5,
// 0.5, 0.25).
TEST_F(FboTest, DrawPutsTextureZeroOverTheViewportWithTheCurrentColour) {
    FBO source(16, 16, 2);
    source.bind(true);
    fill_viewport(1.0f, 0.5f, 0.25f, 1.0f);
    source.unbind();
    // Only texture 0 is drawn: make the others differ.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, source.id);
    glDrawBuffer(GL_COLOR_ATTACHMENT1_EXT);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    FBO target(24, 24, 5);
    target.bind(true);
    glColor4f(0.5f, 1.0f, 1.0f, 1.0f);
    source.draw();
    // Back to white so later drawing is not tinted.
    glColor4f(1, 1, 1, 1);
    target.unbind();
    glDisable(GL_TEXTURE_2D);
    expect_colour(read_back(*target.get_texture(0)), 0.5f, 0.5f, 0.25f, 1.0f);
}

// bind_texture(index, unit) makes unit 3 active and binds texture 2 there; unit 0 is made active
// again for the code that follows.
TEST_F(FboTest, BindTextureUsesTheGivenUnit) {
    FBO fbo(16, 16, 2);
    fbo.bind_texture(2, 3);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), fbo.get_texture(2)->get_id());
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(fbo.get_texture(2), fbo.textures[2].get());
}

// Type 1 has only texture 0, so 1 and 5 past the end and -1 before it all get the same fatal
// message.
TEST_F(FboTest, BindTextureOutsideTheColourTexturesIsFatal) {
    FBO fbo(16, 16, 1);
    for (int index : {1, 5, -1}) {
        const FatalReport report = capture_report([&] { fbo.bind_texture(index, 0); });
        EXPECT_EQ(report_message(report), "Invalid texture number") << "index " << index;
    }
}

}  // namespace
