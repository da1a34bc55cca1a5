#pragma once
// A framebuffer object with its attachments: up to three colour textures and either a depth
// renderbuffer or a depth texture. Scenes and effects render into it, then sample its textures.
#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "util/fbo/shared_depth_buffers.h"
#include "util/texture/texture.h"

class FBO {
public:
    // type 1: depth renderbuffer, one mipmapped GL_RGBA8 texture
    // type 2: depth renderbuffer, three mipmapped GL_RGBA32F textures
    // type 3: depth renderbuffer, one mipmapped GL_RGBA32F texture
    // type 4: GL_DEPTH_COMPONENT32 depth texture, one mipmapped GL_RGBA8 texture
    // type 5: depth renderbuffer, one GL_RGBA8 texture without mipmaps
    FBO(int width, int height, int type);
    ~FBO();
    FBO(const FBO&) = delete;
    FBO& operator=(const FBO&) = delete;

    // Makes this the drawing target, saving the binding, draw and read buffer and viewport.
    void bind(bool clear);
    // Restores what bind saved and rebuilds the colour textures' mipmaps.
    void unbind();

    void bind_texture(int index, int unit) const;
    Texture* get_texture(int index) const;
    // Colour texture 0 over the whole viewport, tinted by the current colour.
    void draw() const;
    void resize(int width, int height);
    // From now on the depth renderbuffer (this FBO must have one) is the one `source` keeps for
    // the current size, shared with the other FBOs it serves; `source` must outlive this FBO.
    void share_depth_buffer(SharedDepthBuffers& source);

    // Each expects this FBO to be bound to GL_FRAMEBUFFER.
    void add_depth_buffer();
    void add_depth_texture();
    void add_color_texture(GLint internal_format, bool mipmap);
    void add_color_texture(GLint internal_format);

    int width;
    int height;
    int samples = 0;
    int max_draw_buffers = 0;
    GLuint id = 0;
    GLuint depth_buffer = 0;
    std::unique_ptr<Texture> depth_texture;
    std::vector<std::unique_ptr<Texture>> textures;
    int fbo_pushed = -1;
    GLenum saved_draw_buffer = GL_NONE;
    GLenum saved_read_buffer = GL_NONE;
    GLint saved_viewport[4] = {0, 0, 0, 0};

private:
    void release_depth_buffer();

    SharedDepthBuffers* depth_source = nullptr;  // null: the depth renderbuffer is this FBO's own
};

namespace fbo {

// The most colour targets one FBO draws to at a time.
constexpr int MAX_COLOR_TEXTURES = 3;

// Fatal unless the driver offers enough draw buffers for the three-target configuration.
void require_draw_buffers(GLint available);

// The fatal report's reason for a framebuffer status other than GL_FRAMEBUFFER_COMPLETE.
std::string status_message(GLenum status);

// Fatal unless the framebuffer bound to GL_FRAMEBUFFER is complete.
void check_status();

// Square size used by drivers without non-power-of-two textures: half the first power of two (from
// 2) that reaches `width`, so the largest power of two below it (1024 for 1025 to 2048; a width of
// exactly 1024 gets 512), at least 1.
int power_of_two_size(int width);

}  // namespace fbo
