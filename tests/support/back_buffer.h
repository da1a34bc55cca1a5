#pragma once
// Pixels of the picture last shown, read from the back buffer in window coordinates (origin at
// the lower left). Mesa's software renderer copies the back buffer on a swap, so it still holds
// the frame just shown.
#include <GL/glew.h>

#include <cstddef>
#include <vector>

struct Rgb {
    int r, g, b;
};

inline Rgb back_buffer_pixel(int x, int y) {
    unsigned char rgb[3] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// The whole window, row after row from the bottom.
class BackBufferFrame {
public:
    BackBufferFrame(int width, int height) : width_(width), bytes_(size_t(width) * size_t(height) * 3) {
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bytes_.data());
    }
    Rgb at(int x, int y) const {
        const unsigned char* p = &bytes_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }

private:
    int width_;
    std::vector<unsigned char> bytes_;
};
