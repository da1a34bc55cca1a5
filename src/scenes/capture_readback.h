#pragma once
// Capture mode's read-back of the window's picture (util/fbo/window_target.h) through a small ring of pixel
// buffer objects: each frame is read into a buffer of its own, and its pixels are fetched only once a later
// frame's read has been issued (or at the end), so that the frame loop need not wait on a read the renderer
// may still be doing. Rows are read as the writer takes them: GL_BGR, packed without padding, from the
// bottom. GL calls: on the frame loop's thread, with its context current.
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class CaptureReadback {
public:
    // Hands over one frame's pixels (width x height x 3 bytes), valid during the call only.
    using Take = std::function<void(int frame_number, const uint8_t* pixels)>;

    // `ring_size` buffers (at least 1): as many reads are issued before the oldest is fetched.
    CaptureReadback(int width, int height, int ring_size);
    ~CaptureReadback();
    CaptureReadback(const CaptureReadback&) = delete;
    CaptureReadback& operator=(const CaptureReadback&) = delete;

    // Issues the read of the window's picture as frame `frame_number`, then hands the frames that no
    // longer fit in the ring to `take`, oldest first.
    void read(int frame_number, const Take& take);
    // Hands every frame still in the ring to `take`, oldest first.
    void finish(const Take& take);

private:
    void fetch_oldest(const Take& take);

    const int width, height;
    const size_t frame_bytes;
    std::vector<GLuint> buffers;
    size_t next = 0;            // the buffer the next read goes to
    std::deque<int> in_flight;  // frame numbers of the issued reads, oldest first
};
