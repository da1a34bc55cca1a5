// The capture's writer thread: frames reach the sink in order, each before its sound; memory stays
// bounded by the pipeline's depth; a failed write stops the writing and is told.
#include "util/avi/capture_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t FRAME_BYTES = 12;
constexpr int DEPTH = 3;
constexpr int32_t SAMPLE_FRAMES = 2;  // stereo: four values a frame

// Frame n's pixels: no two frames alike.
std::vector<uint8_t> pattern(int n) {
    std::vector<uint8_t> pixels(FRAME_BYTES);
    for (size_t i = 0; i < FRAME_BYTES; ++i) pixels[i] = uint8_t(n * 31 + int(i));
    return pixels;
}

// Records every call with what it was given; fails the call named by `fail_at` ("video 2").
class RecordingSink : public CaptureSink {
public:
    bool write_video_frame(const uint8_t* pixels) override {
        wait_for_gate();
        frames.emplace_back(pixels, pixels + FRAME_BYTES);
        return record("video " + std::to_string(frames.size() - 1));
    }
    bool write_audio(const int16_t* values, int32_t sample_frames) override {
        sounds.emplace_back(values, values + sample_frames * 2);
        return record("audio " + std::to_string(frames.size() - 1));
    }
    bool finish() override { return true; }  // the pipeline never finishes its sink
    void abandon() override {}
    // Until `open_gate`, writing a frame waits.
    void close_gate() {
        std::lock_guard<std::mutex> guard(gate_lock);
        gate_open = false;
    }
    void open_gate() {
        {
            std::lock_guard<std::mutex> guard(gate_lock);
            gate_open = true;
        }
        gate_changed.notify_all();
    }

    std::string fail_at;
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<int16_t>> sounds;

private:
    bool record(const std::string& call) {
        calls.push_back(call);
        return call != fail_at;
    }
    void wait_for_gate() {
        std::unique_lock<std::mutex> guard(gate_lock);
        gate_changed.wait(guard, [this] { return gate_open; });
    }
    std::mutex gate_lock;
    std::condition_variable gate_changed;
    bool gate_open = true;
};

class CapturePipelineTest : public testing::Test {
protected:
    CapturePipelineTest() {
        for (size_t i = 0; i < track.size(); ++i) track[i] = int16_t(1000 + i);
    }
    // Frame n with its pixels, filled into the buffer taken as the Demo fills it, and its sound
    // unless n is a multiple of 4. The buffer's bytes are kept in `buffers_used`.
    void submit(CapturePipeline& pipeline, int n) {
        CapturePipeline::Frame frame;
        frame.number = n;
        frame.pixels = pipeline.take_buffer();
        ASSERT_EQ(frame.pixels.size(), FRAME_BYTES);
        const std::vector<uint8_t> pixels = pattern(n);
        std::copy(pixels.begin(), pixels.end(), frame.pixels.begin());
        buffers_used.insert(frame.pixels.data());
        if (n % 4 != 0) {
            frame.sound = sound_of(n);
            frame.sample_frames = SAMPLE_FRAMES;
        }
        pipeline.submit(std::move(frame));
    }
    const int16_t* sound_of(int n) const { return track.data() + n * SAMPLE_FRAMES * 2; }

    std::vector<int16_t> track = std::vector<int16_t>(400);
    RecordingSink sink;
    std::set<const uint8_t*> buffers_used;
};

TEST_F(CapturePipelineTest, FramesAreWrittenInOrderEachBeforeItsSound) {
    constexpr int FRAMES = 10;
    std::vector<int> written;
    {
        CapturePipeline pipeline(sink, FRAME_BYTES, DEPTH);
        for (int n = 0; n < FRAMES; ++n) submit(pipeline, n);
        pipeline.drain();
        written = pipeline.take_written();
        EXPECT_TRUE(pipeline.take_written().empty()) << "each frame is told once";
        EXPECT_FALSE(pipeline.failed());
    }
    std::vector<std::string> expected_calls;
    std::vector<int> expected_written;
    for (int n = 0; n < FRAMES; ++n) {
        expected_calls.push_back("video " + std::to_string(n));
        if (n % 4 != 0) expected_calls.push_back("audio " + std::to_string(n));
        expected_written.push_back(n);
    }
    EXPECT_EQ(sink.calls, expected_calls);
    EXPECT_EQ(written, expected_written);
    ASSERT_EQ(sink.frames.size(), size_t(FRAMES));
    for (int n = 0; n < FRAMES; ++n) EXPECT_EQ(sink.frames[size_t(n)], pattern(n)) << "frame " << n;
    size_t sound = 0;
    for (int n = 0; n < FRAMES; ++n) {
        if (n % 4 == 0) continue;
        ASSERT_LT(sound, sink.sounds.size());
        EXPECT_EQ(sink.sounds[sound++], std::vector<int16_t>(sound_of(n), sound_of(n) + SAMPLE_FRAMES * 2));
    }
}

// Many frames through a few pooled buffers, each filled again while others wait for a slow sink:
// every frame is written with its own pixels, never those a buffer took later.
TEST_F(CapturePipelineTest, PooledBuffersAreFilledAgainOnlyOnceTheirFrameIsWritten) {
    constexpr int FRAMES = 24;
    {
        CapturePipeline pipeline(sink, FRAME_BYTES, DEPTH);
        for (int n = 0; n < FRAMES; ++n) {
            if (n % 5 == 0) sink.close_gate();
            std::thread opener([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                sink.open_gate();
            });
            submit(pipeline, n);
            opener.join();
        }
        pipeline.drain();
        EXPECT_EQ(pipeline.take_written().size(), size_t(FRAMES));
    }
    EXPECT_LE(buffers_used.size(), size_t(DEPTH)) << "the pool's buffers were not used again";
    ASSERT_EQ(sink.frames.size(), size_t(FRAMES));
    for (int n = 0; n < FRAMES; ++n) EXPECT_EQ(sink.frames[size_t(n)], pattern(n)) << "frame " << n;
}

TEST_F(CapturePipelineTest, EndingThePipelineWritesWhatIsQueued) {
    sink.close_gate();
    std::thread opener;
    {
        CapturePipeline pipeline(sink, FRAME_BYTES, DEPTH);
        for (int n = 0; n < DEPTH; ++n) submit(pipeline, n);
        // The writer holds frame 0 at the gate, the others wait in the queue as the pipeline ends.
        opener = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sink.open_gate();
        });
    }
    opener.join();
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"video 0", "video 1", "audio 1", "video 2", "audio 2"}));
}

TEST_F(CapturePipelineTest, NoMoreThanDepthBuffersAreOutSoASlowSinkHoldsTheFrameLoopBack) {
    CapturePipeline pipeline(sink, FRAME_BYTES, DEPTH);
    sink.close_gate();
    for (int n = 0; n < DEPTH; ++n) submit(pipeline, n);
    std::atomic<bool> opened{false};
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        opened = true;
        sink.open_gate();
    });
    const std::vector<uint8_t> buffer = pipeline.take_buffer();
    EXPECT_TRUE(opened) << "a buffer beyond the depth was handed out while every frame waited";
    opener.join();
    pipeline.drain();
    EXPECT_EQ(pipeline.take_written(), (std::vector<int>{0, 1, 2}));
}

TEST_F(CapturePipelineTest, AFailedWriteStopsTheWritingAndIsTold) {
    struct Case {
        const char* fail_at;
        std::vector<int> written;
    };
    for (const Case& c : {Case{"video 0", {}}, Case{"video 2", {0, 1}}, Case{"audio 5", {0, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.fail_at);
        RecordingSink failing;
        failing.fail_at = c.fail_at;
        CapturePipeline pipeline(failing, FRAME_BYTES, DEPTH);
        // More frames than buffers: the frames after the failure are dropped, their buffers freed.
        for (int n = 0; n < 8; ++n) {
            CapturePipeline::Frame frame;
            frame.number = n;
            frame.pixels = pipeline.take_buffer();
            frame.sound = sound_of(n);
            frame.sample_frames = SAMPLE_FRAMES;
            pipeline.submit(std::move(frame));
        }
        pipeline.drain();
        EXPECT_TRUE(pipeline.failed());
        EXPECT_EQ(pipeline.take_written(), c.written);
        EXPECT_EQ(failing.calls.back(), c.fail_at) << "nothing is written after the failure";
    }
}

}  // namespace
