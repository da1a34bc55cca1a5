// The AVI file layer written to memory and read back with the tests' own RIFF reader.
#include "platform/avi_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "riff_reader.h"

using namespace platform::avi;

namespace {

// Sets up 16-bit stereo PCM at 44100 sample frames a second. Block align is 2 channels × 2 bytes =
// 4, so the average rate is 44100 × 4 = 176400 bytes. Bits per sample and format tag keep the
// WaveFormat defaults, which the header test reads back as 16 and 1.
WaveFormat stereo_44100() {
    WaveFormat format;
    format.channels = 2;
    format.samples_per_second = 44100;
    format.block_align = 4;
    format.average_bytes_per_second = 44100 * 4;
    return format;
}

// Returns width × height × 3 bytes where byte i is (i × 7 + seed × 31) mod 256, so frames with
// different seeds differ. For example, seed 1 starts 31, 38, 45.
std::vector<uint8_t> pattern_frame(int width, int height, int seed) {
    std::vector<uint8_t> frame(size_t(width) * height * 3);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 7 + seed * 31);
    return frame;
}

// Writes a file into memory; the sink stays readable through `sink` after finish.
struct MemoryFile {
    // Raw pointer taken before the unique_ptr is moved into create, so the test can still reach
    // the written bytes without owning the sink.
    MemorySink* sink = nullptr;
    std::unique_ptr<AviFile> file;
    // Handler 0 gives the uncompressed default; passing HANDLER_MJPEG selects the JPEG path.
    explicit MemoryFile(uint32_t handler = 0) {
        auto owned = std::make_unique<MemorySink>();
        sink = owned.get();
        VideoSettings video;
        video.handler = handler;
        EXPECT_EQ(AviFile::create(std::move(owned), video, file), Result::Ok);
    }
    // Uses EXPECT rather than ASSERT, so a failed finish or parse still returns whatever root the
    // reader built, and the calling test fails on its own checks.
    RiffChunk finish() {
        EXPECT_EQ(file->finish(), Result::Ok);
        RiffChunk root;
        std::string error;
        EXPECT_TRUE(read_riff(sink->bytes(), root, error)) << error;
        return root;
    }
};

}  // namespace

TEST(AviFile, HeadersStreamsAndIndexDescribeWhatWasWritten) {
    MemoryFile out;
    ASSERT_EQ(out.file->set_video_format(8, 4), Result::Ok);
    // 1470 sample frames is 44100 / 30, one video frame's worth of sound; stereo needs 1470 × 2
    // values.
    const std::vector<int16_t> sound(1470 * 2, 1234);
    size_t written = 0;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(out.file->write_video_frame(pattern_frame(8, 4, frame).data(), written), Result::Ok);
        // Each 8-pixel row is 24 bytes, already a multiple of 4, so the frame takes 96 bytes with
        // no padding.
        EXPECT_EQ(written, 8u * 4 * 3);
        // The sound stream arrives after the first frame, as in a capture.
        if (frame == 0) {
            ASSERT_EQ(out.file->add_audio_stream(stereo_44100()), Result::Ok);
        }
        // Reports bytes, not sample frames: 1470 × 4 = 5880.
        ASSERT_EQ(out.file->write_audio(sound.data(), 1470, written), Result::Ok);
        EXPECT_EQ(written, 1470u * 4);
    }
    const RiffChunk root = out.finish();
    // The RIFF size field excludes the 8 bytes of "RIFF" and the size itself, so size + 8 must
    // cover the whole buffer.
    EXPECT_EQ(root.size + 8, out.sink->bytes().size());

    const RiffChunk* hdrl = root.find("hdrl");
    ASSERT_TRUE(hdrl);
    const RiffChunk* avih = hdrl->find("avih");
    ASSERT_TRUE(avih);
    // 1,000,000 / 30 rounded down, which is what default settings produce.
    EXPECT_EQ(avih->u32(0), 33333u);  // microseconds per frame
    EXPECT_EQ(avih->u32(16), 3u);     // total frames
    EXPECT_EQ(avih->u32(24), 2u);     // streams
    // Width and height sit at offsets 32 and 36 of the main header.
    EXPECT_EQ(avih->u32(32), 8u);
    EXPECT_EQ(avih->u32(36), 4u);

    // avih plus two stream lists. The video list stays first even though the audio stream was
    // added after a frame had been written.
    ASSERT_EQ(hdrl->children.size(), 3u);
    const RiffChunk& video = hdrl->children[1];
    const RiffChunk& audio = hdrl->children[2];
    ASSERT_TRUE(video.find("strh") && video.find("strf") && audio.find("strh") && audio.find("strf"));
    const RiffChunk& vstrh = *video.find("strh");
    EXPECT_EQ(std::string(vstrh.data.begin(), vstrh.data.begin() + 4), "vids");
    EXPECT_EQ(std::string(vstrh.data.begin() + 4, vstrh.data.begin() + 8), "DIB ");
    // Rate / scale = 300000 / 10000 = 30 frames a second.
    EXPECT_EQ(vstrh.u32(20), 10000u);   // scale
    EXPECT_EQ(vstrh.u32(24), 300000u);  // rate
    EXPECT_EQ(vstrh.u32(32), 3u);       // length in frames
    const RiffChunk& vstrf = *video.find("strf");
    // The video format is a 40-byte bitmap header whose first field is its own size.
    ASSERT_EQ(vstrf.data.size(), 40u);
    EXPECT_EQ(vstrf.u32(0), 40u);
    EXPECT_EQ(vstrf.u32(4), 8u);
    EXPECT_EQ(vstrf.u32(8), 4u);
    // 24 bits a pixel, three bytes each.
    EXPECT_EQ(vstrf.u16(14), 24u);
    EXPECT_EQ(vstrf.u32(16), 0u);  // no compression
    const RiffChunk& astrh = *audio.find("strh");
    EXPECT_EQ(std::string(astrh.data.begin(), astrh.data.begin() + 4), "auds");
    // Scale 1 and rate 44100 make the audio stream count single sample frames.
    EXPECT_EQ(astrh.u32(20), 1u);
    EXPECT_EQ(astrh.u32(24), 44100u);
    // Three writes of 1470 give 4410.
    EXPECT_EQ(astrh.u32(32), 3u * 1470);  // length in sample frames
    EXPECT_EQ(astrh.u32(44), 4u);         // sample size
    const RiffChunk& astrf = *audio.find("strf");
    // 18 bytes: the 16-byte PCM format plus a 2-byte extra-size field.
    ASSERT_EQ(astrf.data.size(), 18u);
    EXPECT_EQ(astrf.u16(0), 1u);
    EXPECT_EQ(astrf.u16(2), 2u);
    EXPECT_EQ(astrf.u32(4), 44100u);
    // 44100 × 4 bytes per sample frame.
    EXPECT_EQ(astrf.u32(8), 176400u);
    EXPECT_EQ(astrf.u16(12), 4u);
    EXPECT_EQ(astrf.u16(14), 16u);

    const RiffChunk* movi = root.find("movi");
    const RiffChunk* idx1 = root.find("idx1");
    ASSERT_TRUE(movi && idx1);
    // Three frames and three sound blocks interleave as video, audio, video, audio, and so on.
    ASSERT_EQ(movi->children.size(), 6u);
    // Each index entry is 16 bytes: id, flags, offset, size.
    ASSERT_EQ(idx1->data.size(), 6u * 16);
    for (size_t i = 0; i < 6; ++i) {
        const RiffChunk& chunk = movi->children[i];
        EXPECT_EQ(chunk.id, i % 2 ? "01wb" : "00dc") << i;
        if (i % 2 == 0) {
            EXPECT_EQ(chunk.data, pattern_frame(8, 4, int(i / 2))) << i;
        }
        // Index entries: id, key-frame flag, offset of the chunk's header from the "movi" code.
        EXPECT_EQ(std::string(idx1->data.begin() + long(i * 16), idx1->data.begin() + long(i * 16 + 4)),
                  chunk.id);
        // Every entry, sound included, carries the 0x10 key-frame flag.
        EXPECT_EQ(idx1->u32(i * 16 + 4), 0x10u);
        // In the reader, offset marks where a chunk's data begins. movi->offset - 4 is the "movi"
        // code, and chunk.offset - 8 is the chunk's own header.
        EXPECT_EQ(idx1->u32(i * 16 + 8) + (movi->offset - 4), chunk.offset - 8) << i;
        // The index size is the data size before any padding byte.
        EXPECT_EQ(idx1->u32(i * 16 + 12), chunk.size) << i;
    }
}

// Row bytes for these widths are 3, 6, 9, 12, 15, 21 and 99, which pad to 4, 8, 12, 12, 16, 24 and
// 100.
TEST(AviFile, RowsArePaddedToFourBytesAndKeepTheirContent) {
    for (int width : {1, 2, 3, 4, 5, 7, 33}) {
        SCOPED_TRACE(width);
        MemoryFile out;
        ASSERT_EQ(out.file->set_video_format(width, 3), Result::Ok);
        const std::vector<uint8_t> frame = pattern_frame(width, 3, width);
        size_t written = 0;
        ASSERT_EQ(out.file->write_video_frame(frame.data(), written), Result::Ok);
        // Rounds up to a multiple of 4. For width 5: (15 + 3) / 4 × 4 = 16.
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(written, stride * 3);
        const RiffChunk root = out.finish();
        // The image-size field at strf offset 20 counts the padded rows.
        EXPECT_EQ(root.find("hdrl")->children[1].find("strf")->u32(20), stride * 3);  // image size
        const RiffChunk& chunk = root.find("movi")->children.at(0);
        ASSERT_EQ(chunk.data.size(), stride * 3);
        for (size_t y = 0; y < 3; ++y) {
            // The input rows are packed at width × 3 bytes, so only that many bytes of each padded
            // row are compared; the padding bytes are not checked.
            EXPECT_EQ(0, std::memcmp(&chunk.data[y * stride], &frame[y * width * 3], size_t(width) * 3)) << y;
        }
    }
}

TEST(AviFile, MjpegFramesAreJpegImages) {
    MemoryFile out(HANDLER_MJPEG);
    ASSERT_EQ(out.file->set_video_format(16, 16), Result::Ok);
    size_t written = 0;
    ASSERT_EQ(out.file->write_video_frame(pattern_frame(16, 16, 1).data(), written), Result::Ok);
    const RiffChunk root = out.finish();
    const RiffChunk& strf = *root.find("hdrl")->children[1].find("strf");
    // The compression field changes from 0 to the MJPG code.
    EXPECT_EQ(strf.u32(16), fourcc('M', 'J', 'P', 'G'));
    const RiffChunk& chunk = root.find("movi")->children.at(0);
    // For compressed frames, written is the JPEG's length, which is also the chunk size.
    EXPECT_EQ(chunk.size, written);
    ASSERT_GE(chunk.data.size(), 4u);
    // Each JPEG begins with the start-of-image marker FF D8.
    EXPECT_EQ(chunk.data[0], 0xFF);  // start of image
    EXPECT_EQ(chunk.data[1], 0xD8);
}

TEST(AviFile, CallsOutOfOrderOrOutOfRangeFailWithoutWriting) {
    std::unique_ptr<AviFile> file;
    VideoSettings video;
    video.handler = fourcc('X', 'V', 'I', 'D');
    // An unknown handler is refused at create.
    EXPECT_EQ(AviFile::create(std::make_unique<MemorySink>(), video, file), Result::UnknownHandler);
    // Frame rates that are zero, negative or not finite are all refused.
    for (float rate : {0.0f, -30.0f, NAN, INFINITY}) {
        VideoSettings bad_rate;
        bad_rate.frame_rate = rate;
        EXPECT_EQ(AviFile::create(std::make_unique<MemorySink>(), bad_rate, file), Result::BadArgument)
            << rate;
    }
    EXPECT_EQ(AviFile::create(nullptr, VideoSettings{}, file), Result::BadArgument);
    // The out-parameter is still empty after these failed creates.
    EXPECT_FALSE(file);

    MemoryFile out;
    // Starts at 99 so the check below shows that a refused call resets written to 0.
    size_t written = 99;
    const std::vector<uint8_t> frame = pattern_frame(4, 4, 0);
    // A frame before set_video_format is WrongState.
    EXPECT_EQ(out.file->write_video_frame(frame.data(), written), Result::WrongState);
    EXPECT_EQ(written, 0u);
    // Zero, negative and above-MAX_DIMENSION sizes are all refused.
    for (auto size : {std::pair{0, 4}, {4, 0}, {-4, 4}, {MAX_DIMENSION + 1, 4}}) {
        EXPECT_EQ(out.file->set_video_format(size.first, size.second), Result::BadArgument);
    }
    ASSERT_EQ(out.file->set_video_format(4, 4), Result::Ok);
    // The format can be set only once.
    EXPECT_EQ(out.file->set_video_format(4, 4), Result::WrongState);
    EXPECT_EQ(out.file->write_video_frame(nullptr, written), Result::BadArgument);

    const int16_t values[4] = {};
    // Sound before an audio stream exists is WrongState.
    EXPECT_EQ(out.file->write_audio(values, 1, written), Result::WrongState);
    WaveFormat eight_bit = stereo_44100(), no_channels = stereo_44100(), wrong_align = stereo_44100(),
               not_pcm = stereo_44100(), no_rate = stereo_44100();
    // Each variant breaks one rule: 8-bit samples, no channels, block align 3 instead of channels
    // × 2 = 4, format tag not 1, or rate 0.
    eight_bit.bits_per_sample = 8;
    no_channels.channels = 0;
    wrong_align.block_align = 3;
    not_pcm.format_tag = 3;
    no_rate.samples_per_second = 0;
    for (const WaveFormat& format : {eight_bit, no_channels, wrong_align, not_pcm, no_rate}) {
        EXPECT_EQ(out.file->add_audio_stream(format), Result::BadArgument);
    }
    ASSERT_EQ(out.file->add_audio_stream(stereo_44100()), Result::Ok);
    // Only one audio stream is allowed.
    EXPECT_EQ(out.file->add_audio_stream(stereo_44100()), Result::WrongState);
    // Zero sample frames and null values are refused once the stream exists.
    EXPECT_EQ(out.file->write_audio(values, 0, written), Result::BadArgument);
    EXPECT_EQ(out.file->write_audio(nullptr, 1, written), Result::BadArgument);

    const RiffChunk root = out.finish();
    // None of the refused calls wrote a chunk or counted a frame.
    EXPECT_TRUE(root.find("movi")->children.empty());
    EXPECT_EQ(root.find("hdrl")->find("avih")->u32(16), 0u);
    // finish is accepted once; afterwards both finish and writes are WrongState.
    EXPECT_EQ(out.file->finish(), Result::WrongState);
    EXPECT_EQ(out.file->write_video_frame(frame.data(), written), Result::WrongState);
}

namespace {

// Keeps no bytes, only how far the file reaches.
struct CountingSink : Sink {
    // Highest end offset written so far, i.e. the size the file would have.
    uint64_t* reach;
    explicit CountingSink(uint64_t* reach_) : reach(reach_) {}
    // Ignores the data pointer, so the value buffer is never read.
    bool write_at(uint64_t offset, const void*, size_t size) override {
        *reach = std::max(*reach, offset + size);
        return true;
    }
    bool finish() override { return true; }
};

}  // namespace

TEST(AviFile, NoFileGrowsPastTwoGibibytes) {
    uint64_t reach = 0;
    std::unique_ptr<AviFile> file;
    ASSERT_EQ(AviFile::create(std::make_unique<CountingSink>(&reach), VideoSettings{}, file), Result::Ok);
    ASSERT_EQ(file->add_audio_stream(stereo_44100()), Result::Ok);
    // 256 MiB a write; the sink never reads the values, so their pages are left untouched.
    const uint32_t sample_frames = 64u << 20;
    // Plain new leaves the values uninitialised; nothing reads them.
    const std::unique_ptr<int16_t[]> values(new int16_t[size_t(sample_frames) * 2]);
    size_t written = 0;
    int writes = 0;
    Result result = Result::Ok;
    while ((result = file->write_audio(values.get(), sample_frames, written)) == Result::Ok) ++writes;
    EXPECT_EQ(result, Result::TooLarge);
    // Seven writes hold 1792 MiB of sound. An eighth would bring sound alone to 2048 MiB.
    EXPECT_EQ(writes, 7);
    // The refused write adds no samples to the count.
    EXPECT_EQ(file->audio_samples(), 7u * sample_frames);
    const uint64_t before_finish = reach;
    ASSERT_EQ(file->finish(), Result::Ok);
    EXPECT_GT(reach, before_finish);  // the index was written after the data
    EXPECT_LE(reach, MAX_FILE_BYTES);
}

// RefusingSink accepts its first `accept` writes and refuses every one after.
TEST(AviFile, LostBytesAreReported) {
    struct RefusingSink : Sink {
        int accept;
        explicit RefusingSink(int accept_) : accept(accept_) {}
        bool write_at(uint64_t, const void*, size_t) override { return accept-- > 0; }
        bool finish() override { return true; }
    };
    std::unique_ptr<AviFile> file;
    // With no write accepted, create's header write fails and no file is handed out.
    EXPECT_EQ(AviFile::create(std::make_unique<RefusingSink>(0), VideoSettings{}, file), Result::WriteFailed);
    EXPECT_FALSE(file);
    // The single accepted write goes to create, so the first frame is refused.
    ASSERT_EQ(AviFile::create(std::make_unique<RefusingSink>(1), VideoSettings{}, file), Result::Ok);
    ASSERT_EQ(file->set_video_format(2, 2), Result::Ok);
    const std::vector<uint8_t> frame = pattern_frame(2, 2, 0);
    size_t written = 0;
    EXPECT_EQ(file->write_video_frame(frame.data(), written), Result::WriteFailed);
    EXPECT_EQ(written, 0u);
    // The refused frame is not counted.
    EXPECT_EQ(file->video_frames(), 0u);
    // finish also fails, since its writes are refused too.
    EXPECT_EQ(file->finish(), Result::WriteFailed);
}
