/*
 * Wraps an EXT framebuffer object with a depth attachment and one or more colour textures, whose
 * layout is picked by a type number at construction. Every method that rebinds the framebuffer to
 * change attachments restores the previous binding before returning. bind and unbind must
 * alternate: bind saves the current framebuffer, draw and read buffers and viewport, then directs
 * drawing to all colour textures; unbind restores them and rebuilds mipmaps. The depth
 * renderbuffer is either owned or borrowed from a SharedDepthBuffers pool, and
 * release_depth_buffer returns it to wherever it came from.
 */
#include "util/fbo/fbo.h"

#include <sstream>

#include "util/error/error.h"
#include "util/timer/pass_timing.h"

namespace {

GLuint current_framebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    return GLuint(bound);
}

// Attachment points are consecutive, so index 2 gives GL_COLOR_ATTACHMENT0_EXT + 2.
GLenum color_attachment(size_t index) { return GLenum(GL_COLOR_ATTACHMENT0_EXT + index); }

}  // namespace

namespace fbo {

// Fatal when the driver offers fewer simultaneous draw buffers than MAX_COLOR_TEXTURES, the most
// that type 2 attaches and bind draws to.
void require_draw_buffers(GLint available) {
    if (available < MAX_COLOR_TEXTURES)
        report_fatal_error("GL_MAX_DRAW_BUFFERS is " << available
                                                     << ", which just ain't gonna cut it. You must have "
                                                     << MAX_COLOR_TEXTURES << " for this ride.");
}

std::string status_message(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        return "FBO error: GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        return "FBO error: GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        return "FBO error: GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "FBO error: GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        return "FBO error: GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
        return "FBO error: GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT";
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        return "FBO error: GL_FRAMEBUFFER_UNSUPPORTED_EXT";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "FBO error: GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    default: {
        std::ostringstream message;
        message << "FBO error: Unknown error " << status;
        return message.str();
    }
    }
}

void check_status() {
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) report_fatal_error(status_message(status));
}

// Returns the largest power of two strictly below width: 600 lets size climb to 1024 and returns
// 512, while 512 itself returns 256, and widths 1 or 2 return 1.
int power_of_two_size(int width) {
    int size = 2;
    while (size < width) size *= 2;
    return size / 2;
}

}  // namespace fbo

FBO::FBO(int width, int height, int type) : width(width), height(height) {
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &max_draw_buffers);
    fbo::require_draw_buffers(max_draw_buffers);

    // Whatever was bound before is bound again afterwards, so an FBO can be made mid-frame.
    const GLuint previous = current_framebuffer();
    glGenFramebuffersEXT(1, &id);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, id);

    // Type 1: depth renderbuffer and one RGBA8 texture; 2: depth renderbuffer and
    // MAX_COLOR_TEXTURES float textures; 3: depth renderbuffer and one float texture; 4: depth
    // texture and RGBA8; 5: as 1 but without mipmaps. Each type attaches at least one colour
    // texture, which draw relies on.
    switch (type) {
    case 1:
        add_depth_buffer();
        add_color_texture(GL_RGBA8);
        break;
    case 2:
        add_depth_buffer();
        for (int i = 0; i < fbo::MAX_COLOR_TEXTURES; ++i) add_color_texture(GL_RGBA32F);
        break;
    case 3:
        add_depth_buffer();
        add_color_texture(GL_RGBA32F);
        break;
    case 4:
        add_depth_texture();
        add_color_texture(GL_RGBA8);
        break;
    case 5:
        add_depth_buffer();
        add_color_texture(GL_RGBA8, false);
        break;
    default:
        report_fatal_error("Unrecognized FBO type");
    }

    // Completeness is checked while the new FBO is still bound, before the previous binding comes
    // back.
    fbo::check_status();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
    // -1 means not bound by bind; bind asserts it is negative and unbind asserts it is not.
    fbo_pushed = -1;
}

FBO::~FBO() {
    release_depth_buffer();
    // Textures are destroyed before the framebuffer id is deleted.
    if (depth_texture) depth_texture->destroy();
    for (auto& texture : textures) texture->destroy();
    if (id != 0) glDeleteFramebuffersEXT(1, &id);
}

void FBO::add_depth_buffer() {
    // Only one depth renderbuffer at a time; callers replacing it release it first, which resets
    // depth_buffer to 0.
    if (depth_buffer != 0) report_fatal_error("Depth buffer already present!");
    if (depth_source != nullptr) {
        // A pooled buffer is taken at the current size; this path allocates no storage itself.
        depth_buffer = depth_source->take(width, height);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     depth_buffer);
        return;
    }
    glGenRenderbuffersEXT(1, &depth_buffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_buffer);
    // Multisample storage when samples is set, matching the sample count the textures are created
    // with.
    if (samples > 0)
        glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, GL_DEPTH_COMPONENT, width, height);
    else
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depth_buffer);
}

void FBO::add_depth_texture() {
    if (depth_texture) report_fatal_error("Trying to add depth texture to an FBO that already has one!");
    depth_texture = std::make_unique<Texture>();
    depth_texture->create(uint32_t(width), uint32_t(height), false, false, GL_DEPTH_COMPONENT32,
                          uint32_t(samples));
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, depth_texture->target(),
                              depth_texture->get_id(), 0);
}

void FBO::add_color_texture(GLint internal_format, bool mipmap) {
    // The new texture goes to the attachment numbered by the current count, so textures[i] sits on
    // GL_COLOR_ATTACHMENT0_EXT + i.
    if (int(textures.size()) >= max_draw_buffers)
        report_fatal_error("Tried to add more than " << textures.size()
                                                     << " color attachments, and GL_MAX_DRAW_BUFFERS is "
                                                     << max_draw_buffers);
    auto texture = std::make_unique<Texture>();
    texture->create(uint32_t(width), uint32_t(height), mipmap, false, internal_format, uint32_t(samples));
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, color_attachment(textures.size()), texture->target(),
                              texture->get_id(), 0);
    textures.push_back(std::move(texture));
}

// This form builds mipmaps; only type 5 passes false.
void FBO::add_color_texture(GLint internal_format) { add_color_texture(internal_format, true); }

void FBO::bind(bool clear) {
    fatal_assert(fbo_pushed < 0);
    // Saving whatever is bound now lets bind nest inside another FBO's bind; unbind restores
    // exactly that binding.
    fbo_pushed = int(current_framebuffer());
    GLint buffer = GL_NONE;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    saved_draw_buffer = GLenum(buffer);
    glGetIntegerv(GL_READ_BUFFER, &buffer);
    saved_read_buffer = GLenum(buffer);
    glGetIntegerv(GL_VIEWPORT, saved_viewport);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, id);
    // The static list below has MAX_COLOR_TEXTURES entries, so more textures than that could not
    // all be named to glDrawBuffers.
    if (textures.size() > size_t(fbo::MAX_COLOR_TEXTURES))
        report_fatal_error("Can only draw to " << fbo::MAX_COLOR_TEXTURES << " buffers at a time here");
    static const GLenum buffers[fbo::MAX_COLOR_TEXTURES] = {
        GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_COLOR_ATTACHMENT2_EXT};
    glDrawBuffers(GLsizei(textures.size()), buffers);
    glViewport(0, 0, width, height);

    if (clear) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    }
}

void FBO::unbind() {
    // Without a saved binding there is nothing sound to restore.
    fatal_assert(fbo_pushed >= 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(fbo_pushed));
    // Draw and read buffers belong to the framebuffer object; ours never touched an outer FBO's,
    // and writing its single saved draw buffer back would cut a multi-target FBO to one target.
    if (fbo_pushed == 0) {
        glDrawBuffer(saved_draw_buffer);
        glReadBuffer(saved_read_buffer);
    }
    glViewport(saved_viewport[0], saved_viewport[1], saved_viewport[2], saved_viewport[3]);
    fbo_pushed = -1;

    // The scope times the mipmap rebuild under the name mipmaps.
    pass_timing::Scope timed("mipmaps");
    for (auto& texture : textures) {
        // Multisample textures have no mipmap chain, and a texture made without mipmaps is never
        // sampled through them: building its chain every frame cost a software renderer more than
        // a millisecond a target and changed no picture.
        if (texture->samples > 0 || !texture->mipmap) continue;
        texture->bind(0);
        glGenerateMipmapEXT(GL_TEXTURE_2D);
    }
    // Leaves texture unit 0 active afterwards.
    glActiveTexture(GL_TEXTURE0);
}

void FBO::share_depth_buffer(SharedDepthBuffers& source) {
    // Only a single-sample FBO with its own depth renderbuffer can switch to a pool, and only
    // once.
    fatal_assert(depth_buffer != 0 && samples == 0 && depth_source == nullptr);
    const GLuint previous = current_framebuffer();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, id);
    // Detaching first keeps the framebuffer from referring to the renderbuffer that release
    // deletes.
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
    release_depth_buffer();
    depth_source = &source;
    // With depth_source now set, add_depth_buffer takes a pooled buffer at this FBO's size.
    add_depth_buffer();
    fbo::check_status();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
}

void FBO::release_depth_buffer() {
    if (depth_buffer == 0) return;
    if (depth_source != nullptr)
        depth_source->give_back(depth_buffer);
    else
        glDeleteRenderbuffersEXT(1, &depth_buffer);
    // Zero marks no buffer, so a second release, as in the destructor, does nothing.
    depth_buffer = 0;
}

void FBO::bind_texture(int index, int unit) const {
    // Unlike get_texture, which returns null, a bad index here is fatal.
    if (index < 0 || size_t(index) >= textures.size()) report_fatal_error("Invalid texture number");
    textures[size_t(index)]->bind(unit);
}

Texture* FBO::get_texture(int index) const {
    if (index < 0 || size_t(index) >= textures.size()) return nullptr;
    return textures[size_t(index)].get();
}

void FBO::draw() const { textures.front()->draw(0, 0, 1, 1); }

void FBO::resize(int width, int height) {
    // Without non-power-of-two support both sides come from the width alone: 1000 by 600 becomes
    // 512 by 512.
    if (!GLEW_ARB_texture_non_power_of_two) width = height = fbo::power_of_two_size(width);
    // A minimised window reports a zero size, which no attachment can take.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // Sizes unchanged after rounding and clamping skip all GL work.
    if (width == this->width && height == this->height) return;

    const GLuint previous = current_framebuffer();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, id);
    this->width = width;
    this->height = height;

    // The depth renderbuffer is replaced rather than resized, coming from the pool again when one
    // is set.
    if (depth_buffer != 0) {
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
        release_depth_buffer();
        add_depth_buffer();
    }
    if (depth_texture) {
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, depth_texture->target(), 0, 0);
        depth_texture->resize(uint32_t(width), uint32_t(height));
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, depth_texture->target(),
                                  depth_texture->get_id(), 0);
    }
    // Each texture is detached, resized and attached again with the id get_id now returns, on the
    // same attachment point.
    for (size_t i = 0; i < textures.size(); ++i) {
        Texture& texture = *textures[i];
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, color_attachment(i), texture.target(), 0, 0);
        texture.resize(uint32_t(width), uint32_t(height));
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, color_attachment(i), texture.target(), texture.get_id(),
                                  0);
    }

    // Checked while still bound, as in the constructor.
    fbo::check_status();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
}
