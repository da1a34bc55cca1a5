/*
 * Reads pixels and texture levels back from the current GL context into vectors, bottom row first
 * as GL returns them. Each call acts on whatever framebuffer or texture is bound at that moment,
 * so callers must bind first. BackBufferFrame reads the whole back buffer once in its constructor
 * and then answers at() from that copy.
 */
#include "read_back.h"

std::array<int, 4> read_pixel(int x, int y) {
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::vector<uint8_t> read_rgba_frame(int width, int height) {
    std::vector<uint8_t> frame(size_t(width) * size_t(height) * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    return frame;
}

std::vector<float> bound_texture_rgba(GLint level, int width, int height) {
    // The buffer is prefilled with -1 so that texels GL leaves unwritten stand out from normalised
    // colour values.
    std::vector<float> pixels(size_t(width) * size_t(height) * 4, -1.0f);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

std::vector<float> bound_texture_rgba(GLint level) {
    GLint width = 0, height = 0;
    // Both queries return 0 for a level that does not exist, which gives an empty vector.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    return bound_texture_rgba(level, width, height);
}

std::vector<uint8_t> bound_texture_rgba_bytes(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

Rgb back_buffer_pixel(int x, int y) {
    unsigned char rgb[3] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

BackBufferFrame::BackBufferFrame(int width, int height)
    : width_(width), bytes_(size_t(width) * size_t(height) * 3) {
    glReadBuffer(GL_BACK);
    // With the default pack alignment of 4, an RGB row 5 pixels wide would take 16 bytes instead
    // of 15 and overrun the buffer sized width*height*3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bytes_.data());
}

Rgb BackBufferFrame::at(int x, int y) const {
    // Pixels are indexed row by row from the bottom, three bytes each.
    const unsigned char* p = &bytes_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}
