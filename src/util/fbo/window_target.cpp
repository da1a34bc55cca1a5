/*
 * Builds an off-screen pair of framebuffers that take the window's place and switches between them
 * and the real window. use_offscreen_window_target makes a multisampled drawing framebuffer and a
 * single-sample read-back framebuffer, then binds the drawing one. The two binding functions check
 * the global stand_in and pick either the window or these framebuffers. For reading, the samples
 * are first resolved into the read-back framebuffer by a blit.
 */
#include "util/fbo/window_target.h"

#include <algorithm>

#include "util/error/error.h"
#include "util/fbo/fbo.h"

namespace {

struct StandIn {
    int width = 0, height = 0;
    GLuint drawn = 0;     // multisampled colour, depth and stencil: what the scenes draw to
    GLuint resolved = 0;  // one sample a pixel: what is read back
    // Index 0 is the multisampled colour, 1 the multisampled depth (with stencil when packed), and
    // 2 the single-sample colour behind resolved.
    GLuint renderbuffers[3] = {};
};
// Null until use_offscreen_window_target succeeds; every binding function tests it to choose
// between the window and the StandIn.
StandIn* stand_in = nullptr;  // lives as long as the context

// The window's depth and stencil, so that the scenes' depth tests and stencil passes come out as
// they do there.
GLenum window_depth_format() {
    GLint depth_bits = 0, stencil_bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    // Any stencil picks the packed format, the only one here that carries stencil. For example, 24
    // depth with 8 stencil gives GL_DEPTH24_STENCIL8_EXT, 32 depth without stencil gives
    // GL_DEPTH_COMPONENT32, and 16 gives GL_DEPTH_COMPONENT16.
    if (stencil_bits > 0) return GL_DEPTH24_STENCIL8_EXT;
    if (depth_bits > 24) return GL_DEPTH_COMPONENT32;
    return depth_bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
}

// Leaves the new renderbuffer bound; samples 0 gives one sample a pixel. The caller unbinds after
// making the last one.
GLuint renderbuffer(GLenum format, int samples, int width, int height) {
    GLuint id = 0;
    glGenRenderbuffersEXT(1, &id);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, id);
    glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, format, width, height);
    return id;
}

// Tests whatever framebuffer is bound to GL_FRAMEBUFFER_EXT; `which` only names it in the fatal
// message.
void check_complete(const char* which) {
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
        report_fatal_error("The off-screen " << which
                                             << " picture cannot be made: " << fbo::status_message(status));
}

}  // namespace

void use_offscreen_window_target(int width, int height, int samples) {
    if (!GLEW_EXT_framebuffer_multisample || !GLEW_EXT_framebuffer_blit || !GLEW_EXT_packed_depth_stencil)
        report_fatal_error(
            "Drawing off screen needs GL_EXT_framebuffer_multisample, GL_EXT_framebuffer_blit and "
            "GL_EXT_packed_depth_stencil");
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES_EXT, &max_samples);
    // The request is capped at the driver's limit: asking for 8 samples where GL_MAX_SAMPLES_EXT
    // is 4 gives 4.
    samples = std::min(samples, int(max_samples));
    const GLenum depth_format = window_depth_format();

    auto* made = new StandIn;
    made->width = width;
    made->height = height;
    made->renderbuffers[0] = renderbuffer(GL_RGBA8, samples, width, height);
    made->renderbuffers[1] = renderbuffer(depth_format, samples, width, height);
    made->renderbuffers[2] = renderbuffer(GL_RGBA8, 0, width, height);
    glGenFramebuffersEXT(1, &made->drawn);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, made->drawn);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                 made->renderbuffers[0]);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 made->renderbuffers[1]);
    // The packed buffer holds stencil as well, so the same renderbuffer also goes on the stencil
    // attachment point.
    if (depth_format == GL_DEPTH24_STENCIL8_EXT)
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     made->renderbuffers[1]);
    check_complete("drawing");
    glGenFramebuffersEXT(1, &made->resolved);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, made->resolved);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                 made->renderbuffers[2]);
    check_complete("read-back");
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    // Published only after both framebuffers passed their completeness checks.
    stand_in = made;
    // Leaves the drawing framebuffer bound, ready for the scenes.
    bind_window_framebuffer();
}

bool has_offscreen_window_target() { return stand_in != nullptr; }

void bind_window_framebuffer() {
    // With the StandIn, the draw and read buffers belong to its framebuffer object and are left as
    // they are.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, stand_in ? stand_in->drawn : 0);
    if (!stand_in) {
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
}

void bind_window_picture_for_reading() {
    if (!stand_in) {
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
        glReadBuffer(GL_BACK);
        return;
    }
    // A blit is clipped by the scissor box a scene may have left on; the window's picture is not.
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, stand_in->drawn);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, stand_in->resolved);
    // Copying the multisampled picture into the single-sample one resolves the samples. Both
    // rectangles are the full, equal size, so nothing is scaled.
    glBlitFramebufferEXT(0, 0, stand_in->width, stand_in->height, 0, 0, stand_in->width, stand_in->height,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glPopAttrib();
    // The draw binding is still on resolved, so drawing needs bind_window_framebuffer first.
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, stand_in->resolved);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
}
