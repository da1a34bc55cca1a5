#include "scenes/capture_readback.h"

#include "util/error/error.h"
#include "util/fbo/window_target.h"

namespace {

// Keeps the caller's pack state: the scenes' own read-backs expect GL's defaults.
class PackState {
public:
    PackState() {
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &buffer);
    }
    ~PackState() {
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(buffer));
    }

private:
    GLint alignment = 4, buffer = 0;
};

}  // namespace

CaptureReadback::CaptureReadback(int width_, int height_, int ring_size)
    : width(width_), height(height_), frame_bytes(size_t(width_) * size_t(height_) * 3) {
    PackState kept;
    buffers.resize(size_t(ring_size < 1 ? 1 : ring_size));
    glGenBuffers(GLsizei(buffers.size()), buffers.data());
    for (GLuint buffer : buffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(frame_bytes), nullptr, GL_STREAM_READ);
    }
}

CaptureReadback::~CaptureReadback() { glDeleteBuffers(GLsizei(buffers.size()), buffers.data()); }

void CaptureReadback::read(int frame_number, const Take& take) {
    // The ring keeps one buffer free between calls, so this read never waits on a fetch.
    {
        PackState kept;
        // Rows of width x 3 bytes need not be a multiple of 4: read them tightly packed, as the
        // writer takes them.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[next]);
        bind_window_picture_for_reading();
        glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, nullptr);
        bind_window_framebuffer();
    }
    next = (next + 1) % buffers.size();
    in_flight.push_back(frame_number);
    while (in_flight.size() >= buffers.size()) fetch_oldest(take);
}

void CaptureReadback::finish(const Take& take) {
    while (!in_flight.empty()) fetch_oldest(take);
}

void CaptureReadback::fetch_oldest(const Take& take) {
    const size_t oldest = (next + buffers.size() - in_flight.size()) % buffers.size();
    const int frame_number = in_flight.front();
    in_flight.pop_front();
    PackState kept;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[oldest]);
    const auto* pixels = static_cast<const uint8_t*>(glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    fatal_null_check(pixels);
    take(frame_number, pixels);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
}
