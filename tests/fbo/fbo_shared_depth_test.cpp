// FBOs that take turns with one depth renderbuffer: one buffer per size for all of them, followed
// through resizes and released with the last holder, and depth testing in each as with its own.
#include "fbo_fixture.h"
#include "util/fbo/fbo.h"
#include "util/fbo/shared_depth_buffers.h"

namespace {

GLint renderbuffer_size(GLuint renderbuffer, GLenum which) {
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_EXT, &bound);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderbuffer);
    GLint value = 0;
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, which, &value);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, GLuint(bound));
    return value;
}

// Draws a quad over the whole viewport at window depth `depth` in colour (r, g, b).
void quad_at_depth(float depth, float r, float g, float b) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float z = depth * 2 - 1;
    glColor4f(r, g, b, 1);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, z);
    glVertex3f(1, -1, z);
    glVertex3f(1, 1, z);
    glVertex3f(-1, 1, z);
    glEnd();
}

TEST_F(FboTest, TargetsOfOneSizeHoldOneDepthBufferThroughResizes) {
    SharedDepthBuffers shared;
    {
        FBO first(64, 32, 1), second(64, 32, 1), third(64, 32, 5);
        for (FBO* fbo : {&first, &second, &third}) fbo->share_depth_buffer(shared);
        EXPECT_EQ(shared.count(), 1u);
        EXPECT_EQ(first.depth_buffer, second.depth_buffer);
        EXPECT_EQ(first.depth_buffer, third.depth_buffer);
        EXPECT_EQ(renderbuffer_size(first.depth_buffer, GL_RENDERBUFFER_WIDTH_EXT), 64);

        first.resize(48, 24);
        EXPECT_EQ(shared.count(), 2u);
        EXPECT_NE(first.depth_buffer, second.depth_buffer);
        EXPECT_EQ(renderbuffer_size(first.depth_buffer, GL_RENDERBUFFER_WIDTH_EXT), 48);
        EXPECT_EQ(renderbuffer_size(first.depth_buffer, GL_RENDERBUFFER_HEIGHT_EXT), 24);

        const GLuint left_behind = second.depth_buffer;
        second.resize(48, 24);
        third.resize(48, 24);
        EXPECT_EQ(shared.count(), 1u);
        EXPECT_EQ(second.depth_buffer, first.depth_buffer);
        EXPECT_FALSE(glIsRenderbufferEXT(left_behind)) << "the old size's buffer outlived its holders";
    }
    EXPECT_EQ(shared.count(), 0u);
}

TEST_F(FboTest, ASharedDepthBufferTestsDepthInEveryTarget) {
    SharedDepthBuffers shared;
    FBO first(16, 16, 1), second(16, 16, 1);
    first.share_depth_buffer(shared);
    second.share_depth_buffer(shared);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Each target is cleared when bound, so what the other left in the buffer hides nothing.
    for (FBO* fbo : {&first, &second}) {
        fbo->bind(true);
        quad_at_depth(0.25f, 0, 1, 0);
        quad_at_depth(0.75f, 1, 0, 0);  // behind the green one
        fbo->unbind();
        const std::vector<float> pixels = read_back(*fbo->get_texture(0));
        ASSERT_FALSE(pixels.empty());
        EXPECT_FLOAT_EQ(pixels[0], 0.0f);
        EXPECT_FLOAT_EQ(pixels[1], 1.0f);
    }
    glDisable(GL_DEPTH_TEST);
}

}  // namespace
