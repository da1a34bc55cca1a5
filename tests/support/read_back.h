#pragma once
// Pixels read back from GL for the checks of the GL tests, in window coordinates (origin at the
// lower left), rows bottom first.
#include <GL/glew.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One RGBA pixel of the framebuffer bound for reading, as it stands: the window's back buffer or
// the read buffer of a bound FBO.
std::array<int, 4> read_pixel(int x, int y);

// The RGBA bytes of the `width` x `height` area at the origin of the framebuffer bound for
// reading, tightly packed.
std::vector<uint8_t> read_rgba_frame(int width, int height);

// Level `level` of the 2D texture bound to the active unit as RGBA floats, read into room for
// `width` x `height` pixels: the size the caller holds for it, so that a wrong size shows.
std::vector<float> bound_texture_rgba(GLint level, int width, int height);
// The same at the size GL holds for the level.
std::vector<float> bound_texture_rgba(GLint level);
// Level 0 of the bound texture as tightly packed RGBA bytes, `width` x `height` pixels.
std::vector<uint8_t> bound_texture_rgba_bytes(int width, int height);

// The picture last shown, from the window's back buffer: Mesa's software renderer copies the back
// buffer on a swap, so it still holds the frame just shown.
struct Rgb {
    int r, g, b;
};

Rgb back_buffer_pixel(int x, int y);

// The whole window, row after row from the bottom.
class BackBufferFrame {
public:
    BackBufferFrame(int width, int height);
    Rgb at(int x, int y) const;

private:
    int width_;
    std::vector<unsigned char> bytes_;
};
