/*
 * Hands out depth renderbuffers counted by holder, one per width and height: take returns the
 * existing buffer of that size or makes a new one, and give_back deletes a buffer once its last
 * holder returns it. The destructor deletes every buffer still listed.
 */
#include "util/fbo/shared_depth_buffers.h"

#include <algorithm>

#include "util/error/error.h"

SharedDepthBuffers::~SharedDepthBuffers() {
    for (const Buffer& buffer : buffers) glDeleteRenderbuffersEXT(1, &buffer.id);
}

GLuint SharedDepthBuffers::take(int width, int height) {
    for (Buffer& buffer : buffers)
        if (buffer.width == width && buffer.height == height) {
            ++buffer.holders;
            return buffer.id;
        }
    GLint bound = 0;
    // The caller's renderbuffer binding is saved and restored, so making a buffer leaves it
    // undisturbed.
    glGetIntegerv(GL_RENDERBUFFER_BINDING_EXT, &bound);
    GLuint id = 0;
    glGenRenderbuffersEXT(1, &id);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, id);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, width, height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, GLuint(bound));
    buffers.push_back({width, height, id, 1});
    return id;
}

void SharedDepthBuffers::give_back(GLuint renderbuffer) {
    const auto held = std::find_if(buffers.begin(), buffers.end(),
                                   [&](const Buffer& buffer) { return buffer.id == renderbuffer; });
    // An id not currently listed is fatal.
    fatal_assert(held != buffers.end());
    if (--held->holders > 0) return;
    glDeleteRenderbuffersEXT(1, &held->id);
    buffers.erase(held);
}
