#pragma once
// A capture's frames written on a thread of its own: the frame loop hands over each finished frame
// (its pixels in a buffer taken from the pipeline, and its sound) and goes on drawing, while the
// thread writes frame and sound to the sink, frame after frame in the order handed over.
//
// At most `depth` buffers exist: taking one waits while all are queued or being written, so memory
// stays bounded and a slow sink holds the frame loop back. The first failed write stops the
// writing; later frames are dropped and `failed` says so. Every member is for the one thread that
// owns the pipeline; only the sink's calls run on the writer thread.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "util/avi/capture_sink.h"

class CapturePipeline {
public:
    struct Frame {
        int number = 0;                  // given back by take_written once the frame is written
        std::vector<uint8_t> pixels;     // a buffer from take_buffer, filled
        const int16_t* sound = nullptr;  // must stay valid until the frame is written
        int32_t sample_frames = 0;       // 0: the frame has no sound write
    };

    CapturePipeline(CaptureSink& sink, size_t frame_bytes, int depth);
    // Writes what is queued (unless a write has failed), then ends the thread.
    ~CapturePipeline();
    CapturePipeline(const CapturePipeline&) = delete;
    CapturePipeline& operator=(const CapturePipeline&) = delete;

    // A buffer of frame_bytes for the next frame.
    std::vector<uint8_t> take_buffer();
    void submit(Frame frame);
    // The numbers of the frames written since the last call, in order.
    std::vector<int> take_written();
    // Waits until every frame handed over is written or dropped.
    void drain();
    bool failed() const;

private:
    void write_frames();

    CaptureSink& sink;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<std::vector<uint8_t>> free_buffers;
    std::deque<Frame> queue;
    std::vector<int> written;
    bool writing = false;  // the thread holds a frame taken off the queue
    bool failed_ = false;
    bool stopping = false;
    std::thread writer;
};
