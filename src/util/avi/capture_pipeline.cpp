/*
 * Runs a capture's writer thread. The constructor fills the free list with depth buffers and
 * starts write_frames. That loop takes frames off the queue in order, writes each to the sink with
 * the lock released, then returns the buffer to the free list. One condition variable serves every
 * wait: taking a buffer, draining, and the thread's own wake-up.
 */
#include "util/avi/capture_pipeline.h"

#include <utility>

CapturePipeline::CapturePipeline(CaptureSink& sink_, size_t frame_bytes, int depth) : sink(sink_) {
    for (int i = 0; i < depth; ++i) free_buffers.emplace_back(frame_bytes);
    writer = std::thread(&CapturePipeline::write_frames, this);
}

CapturePipeline::~CapturePipeline() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    writer.join();
}

std::vector<uint8_t> CapturePipeline::take_buffer() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return !free_buffers.empty(); });
    std::vector<uint8_t> buffer = std::move(free_buffers.back());
    free_buffers.pop_back();
    return buffer;
}

void CapturePipeline::submit(Frame frame) {
    {
        std::lock_guard<std::mutex> guard(lock);
        queue.push_back(std::move(frame));
    }
    changed.notify_all();
}

std::vector<int> CapturePipeline::take_written() {
    std::lock_guard<std::mutex> guard(lock);
    return std::exchange(written, {});
}

void CapturePipeline::drain() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return queue.empty() && !writing; });
}

bool CapturePipeline::failed() const {
    std::lock_guard<std::mutex> guard(lock);
    return failed_;
}

void CapturePipeline::write_frames() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return stopping || !queue.empty(); });
        // After stopping is set, the loop keeps going until the queue is empty, so the
        // destructor's join waits for every queued frame.
        if (queue.empty()) return;  // stopping, and everything handed over is done
        Frame frame = std::move(queue.front());
        queue.pop_front();
        writing = true;
        // Read under the lock. After a failure, later frames skip the sink, but their buffers
        // still come back, so take_buffer never waits on them.
        const bool dropped = failed_;
        guard.unlock();
        // The sink is called without the lock, so that the frame loop can hand over the next frame.
        bool ok = true;
        if (!dropped) {
            ok = sink.write_video_frame(frame.pixels.data());
            // Sound is written only after its frame succeeds.
            if (ok && frame.sample_frames > 0) ok = sink.write_audio(frame.sound, frame.sample_frames);
        }
        guard.lock();
        if (!dropped) {
            if (ok)
                written.push_back(frame.number);
            else
                failed_ = true;
        }
        // The buffer returns whether the frame was written, failed or dropped.
        free_buffers.push_back(std::move(frame.pixels));
        writing = false;
        changed.notify_all();
    }
}
