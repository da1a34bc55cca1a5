// The five configurations as GL sees them, and the fatal checks of construction and of the
// attachment operations.
#include <string>

#include "fbo_fixture.h"
#include "report_capture.h"

namespace {

// The source path as the fatal reports name it, with backslashes.
const char* const FBO_SOURCE = "src\\util\\fbo\\fbo.cpp";

// The expected layout of one FBO type: whether depth is a texture, how many colour textures, their
// internal format and whether they are mipmapped.
struct ConfigCase {
    int type;
    bool depth_texture;
    size_t colour_count;
    GLint colour_format;
    bool mipmapped;
};

void PrintTo(const ConfigCase& c, std::ostream* out) { *out << "type " << c.type; }

class FboConfigTest : public FboTest, public testing::WithParamInterface<ConfigCase> {};

// Construction must leave the window bound and the FBO unbound (-1), take max_draw_buffers from
// GL, and size every colour texture to the FBO, clamped at the edges.
TEST_P(FboConfigTest, BuildsACompleteFramebufferWithTheConfiguredAttachments) {
    const ConfigCase& c = GetParam();
    FBO fbo(96, 48, c.type);

    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_EXT), 0) << "construction leaves the window bound";
    EXPECT_EQ(fbo.fbo_pushed, -1);
    EXPECT_EQ(fbo.samples, 0);
    EXPECT_EQ(fbo.max_draw_buffers, integer(GL_MAX_DRAW_BUFFERS));
    EXPECT_EQ(fbo.width, 96);
    EXPECT_EQ(fbo.height, 48);
    ASSERT_EQ(fbo.textures.size(), c.colour_count);

    for (size_t i = 0; i < c.colour_count; ++i) {
        const Texture& texture = *fbo.get_texture(int(i));
        EXPECT_EQ(level_parameter(texture, GL_TEXTURE_WIDTH), 96);
        EXPECT_EQ(level_parameter(texture, GL_TEXTURE_HEIGHT), 48);
        EXPECT_EQ(level_parameter(texture, GL_TEXTURE_INTERNAL_FORMAT), c.colour_format);
        GLint value = 0;
        // These read the texture that level_parameter has just bound to unit 0.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, c.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    }

    // Attachment queries and the status check act on the bound framebuffer, so the FBO is bound
    // here.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.id);
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    for (size_t i = 0; i < c.colour_count; ++i) {
        const GLenum attachment = GLenum(GL_COLOR_ATTACHMENT0_EXT + i);
        EXPECT_EQ(attachment_parameter(attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT), GL_TEXTURE);
        EXPECT_EQ(GLuint(attachment_parameter(attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT)),
                  fbo.textures[i]->get_id());
    }
    // The attachment just past the last colour texture is empty, so no extra texture was attached.
    EXPECT_EQ(attachment_parameter(GLenum(GL_COLOR_ATTACHMENT0_EXT + c.colour_count),
                                   GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT),
              GL_NONE);

    // Depth is either a texture (type 4) or a renderbuffer, never both; the other member is null
    // or 0.
    const GLint depth_type =
        attachment_parameter(GL_DEPTH_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT);
    const GLuint depth_name =
        GLuint(attachment_parameter(GL_DEPTH_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT));
    if (c.depth_texture) {
        ASSERT_NE(fbo.depth_texture, nullptr);
        EXPECT_EQ(fbo.depth_buffer, 0u);
        EXPECT_EQ(depth_type, GL_TEXTURE);
        EXPECT_EQ(depth_name, fbo.depth_texture->get_id());
        // The depth texture is 32-bit and never mipmapped.
        EXPECT_EQ(fbo.depth_texture->internal_format, GL_DEPTH_COMPONENT32);
        EXPECT_FALSE(fbo.depth_texture->mipmap);
        EXPECT_EQ(level_parameter(*fbo.depth_texture, GL_TEXTURE_WIDTH), 96);
    } else {
        EXPECT_EQ(fbo.depth_texture, nullptr);
        ASSERT_NE(fbo.depth_buffer, 0u);
        EXPECT_EQ(depth_type, GL_RENDERBUFFER_EXT);
        EXPECT_EQ(depth_name, fbo.depth_buffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, fbo.depth_buffer);
        GLint size = 0;
        glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &size);
        EXPECT_EQ(size, 96);
        glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &size);
        EXPECT_EQ(size, 48);
    }
    // get_texture answers null out of range instead of ending the run as bind_texture does.
    EXPECT_EQ(fbo.get_texture(int(c.colour_count)), nullptr);
    EXPECT_EQ(fbo.get_texture(-1), nullptr);
}

// Type 2 has three float textures, type 3 one, type 4 adds a depth texture, type 5 has no mipmaps.
INSTANTIATE_TEST_SUITE_P(
    Types, FboConfigTest,
    testing::Values(ConfigCase{1, false, 1, GL_RGBA8, true}, ConfigCase{2, false, 3, GL_RGBA32F, true},
                    ConfigCase{3, false, 1, GL_RGBA32F, true}, ConfigCase{4, true, 1, GL_RGBA8, true},
                    ConfigCase{5, false, 1, GL_RGBA8, false}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return "Type" + std::to_string(info.param.type); });

// Only types 1 to 5 are known; 0, 6 and -1 each end the run from fbo.cpp.
TEST_F(FboTest, UnknownTypesAreFatal) {
    for (int type : {0, 6, -1}) {
        const FatalReport report = capture_report([type] { FBO fbo(16, 16, type); });
        EXPECT_EQ(report_message(report), "Unrecognized FBO type") << "type " << type;
        EXPECT_TRUE(reported_from(report, FBO_SOURCE)) << report.caption;
    }
}

// The constructor binds its own framebuffer to attach to it, then rebinds whatever was bound
// before, here the outer FBO rather than the window.
TEST_F(FboTest, ConstructionRestoresTheFramebufferBoundBefore) {
    FBO outer(32, 32, 1);
    outer.bind(false);
    FBO inner(16, 16, 5);
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), outer.id);
    outer.unbind();
}

// Fewer than three draw buffers is fatal; three or more returns.
TEST_F(FboTest, TooFewDrawBuffersEndTheRun) {
    const FatalReport report = capture_report([] { fbo::require_draw_buffers(2); });
    EXPECT_EQ(report_message(report),
              "GL_MAX_DRAW_BUFFERS is 2, which just ain't gonna cut it. You must have 3 for this ride.");
    EXPECT_TRUE(reported_from(report, FBO_SOURCE)) << report.caption;
    fbo::require_draw_buffers(3);  // enough: returns
    fbo::require_draw_buffers(8);
}

// Known statuses map to their names, and any other value prints in decimal: 0x1234 gives 4660.
TEST_F(FboTest, EachIncompleteStatusHasItsMessage) {
    const struct {
        GLenum status;
        const char* message;
    } cases[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, "FBO error: GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT,
         "FBO error: GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT"},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "FBO error: GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT"},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "FBO error: GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "FBO error: GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "FBO error: GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT"},
        {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "FBO error: GL_FRAMEBUFFER_UNSUPPORTED_EXT"},
        {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "FBO error: GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE"},
        {GLenum(0x1234), "FBO error: Unknown error 4660"},
        {GLenum(0), "FBO error: Unknown error 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fbo::status_message(c.status), c.message);
}

// A framebuffer with no attachments reports a missing attachment, and check_status ends the run
// with its message.
TEST_F(FboTest, IncompleteFramebufferIsFatal) {
    GLuint empty = 0;
    glGenFramebuffersEXT(1, &empty);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, empty);
    const FatalReport report = capture_report([] { fbo::check_status(); });
    EXPECT_EQ(report_message(report), "FBO error: GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &empty);
}

// Type 1 has a depth renderbuffer and type 4 a depth texture, so adding another is refused. With
// max_draw_buffers lowered to 1, a second colour texture is refused and textures keeps its single
// entry.
TEST_F(FboTest, AttachmentOperationsRefuseWhatIsAlreadyThere) {
    FBO with_buffer(16, 16, 1);
    FBO with_texture(16, 16, 4);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, with_buffer.id);
    EXPECT_EQ(report_message(capture_report([&] { with_buffer.add_depth_buffer(); })),
              "Depth buffer already present!");
    with_buffer.max_draw_buffers = 1;
    EXPECT_EQ(report_message(capture_report([&] { with_buffer.add_color_texture(GL_RGBA8); })),
              "Tried to add more than 1 color attachments, and GL_MAX_DRAW_BUFFERS is 1");
    EXPECT_EQ(with_buffer.textures.size(), 1u);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, with_texture.id);
    EXPECT_EQ(report_message(capture_report([&] { with_texture.add_depth_texture(); })),
              "Trying to add depth texture to an FBO that already has one!");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

}  // namespace
