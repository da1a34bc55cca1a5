// Long captures continue in numbered files; a small split size stands in for the real 1.8 GB.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ffmpeg_tools.h"
#include "riff_reader.h"
#include "temp_folder.h"
#include "util/avi/avi_writer.h"
#include "writer_fixtures.h"

namespace {

// 64 x 48 frames of 9216 bytes and 5880 bytes of sound each: three frames pass 40000 bytes.
constexpr int WIDTH = 64, HEIGHT = 48;
// A frame is 9216 bytes of pixels plus 5880 bytes of sound, so a fourth frame would start the next
// file.
constexpr int64_t SPLIT = 40000;

// Values read back from one finished file's headers and index.
struct Counts {
    uint32_t total_frames, video_length, audio_length, index_entries;
};

// Reads avih total frames, each stream header's length at offset 32, and idx1 size / 16. On
// missing structure it fails the test and returns zeros.
Counts counts_of(const std::string& path) {
    RiffChunk root;
    std::string error;
    EXPECT_TRUE(read_riff(read_file_bytes(path), root, error)) << path << ": " << error;
    const RiffChunk* hdrl = root.find("hdrl");
    const RiffChunk* idx1 = root.find("idx1");
    if (!hdrl || hdrl->children.size() != 3 || !idx1) {
        ADD_FAILURE() << path << ": headers or index missing";
        return {};
    }
    return {hdrl->find("avih")->u32(16), hdrl->children[1].find("strh")->u32(32),
            hdrl->children[2].find("strh")->u32(32), uint32_t(idx1->data.size() / 16)};
}

}  // namespace

TEST(AviWriterSplit, EachFileStartsAtFrameAndSampleZero) {
    TempFolder folder("tms-avi");
    AviWriter writer(SPLIT);
    int asked = 0;
    // Counts how often the chooser runs and accepts each offer unchanged.
    writer.set_compressor_chooser([&](const AviWriter::Compressor& offer) {
        ++asked;
        return std::optional<AviWriter::Compressor>(offer);
    });
    ASSERT_TRUE(writer.open(folder.path("long.avi"), 30.0f, AviWriter::ASK_VIEWER, 100));
    Capture capture(writer, WIDTH, HEIGHT);
    for (int frame = 0; frame < 7; ++frame) {
        capture.write_frame(frame);
        // After the fourth frame the second file holds one frame and one frame's sound: the
        // counters restart with each file.
        if (frame == 3) {
            EXPECT_EQ(writer.segment_index(), 2);
            EXPECT_EQ(writer.video_frames(), 1);
            EXPECT_EQ(writer.audio_samples(), Capture::SAMPLE_FRAMES);
        }
    }
    EXPECT_EQ(writer.segment_index(), 3);
    ASSERT_TRUE(writer.close());
    // The chooser ran once, at open, and not at the splits.
    EXPECT_EQ(asked, 1);  // the choice holds for the later files

    struct Segment {
        const char* file;
        int first, frames;
    };
    // Seven frames split as 3, 3 and 1.
    for (const Segment& s :
         {Segment{"long.01.avi", 0, 3}, Segment{"long.02.avi", 3, 3}, Segment{"long.03.avi", 6, 1}}) {
        SCOPED_TRACE(s.file);
        const std::string path = folder.path(s.file);
        const Counts counts = counts_of(path);
        EXPECT_EQ(counts.total_frames, uint32_t(s.frames));
        EXPECT_EQ(counts.video_length, uint32_t(s.frames));
        EXPECT_EQ(counts.audio_length, uint32_t(s.frames * Capture::SAMPLE_FRAMES));
        EXPECT_EQ(counts.index_entries, uint32_t(s.frames * 2));
        std::map<std::string, std::string> streams = probe(path);
        EXPECT_EQ(streams["0.nb_read_frames"], std::to_string(s.frames));
        EXPECT_EQ(streams["1.codec_name"], "pcm_s16le");
        // Each file's first decoded frame is the capture frame where that file began.
        EXPECT_EQ(decode_frame(path, 0), top_down(capture.frame(s.first), WIDTH));
        // Each file holds exactly its own frames' sound, so nothing is lost or repeated at a
        // split.
        EXPECT_EQ(decode_sound(path), capture.sound_of(s.first, s.frames));
    }
    // No fourth file was made.
    EXPECT_EQ(access(folder.path("long.04.avi").c_str(), F_OK), -1);
}

TEST(AviWriterSplit, AFileThatCannotBeMadeEndsTheCaptureAndKeepsTheLastFile) {
    TempFolder folder("tms-avi");
    // A folder where the second file would go: no one, not even root, can create that file.
    ASSERT_EQ(mkdir(folder.path("blocked.02.avi").c_str(), 0700), 0);
    AviWriter writer(SPLIT);
    ASSERT_TRUE(writer.open(folder.path("blocked"), 30.0f, 0, 100));
    Capture capture(writer, WIDTH, HEIGHT);
    for (int frame = 0; frame < 3; ++frame) capture.write_frame(frame);
    const std::vector<uint8_t> pixels = capture.frame(3);
    // The fourth frame starts a split, and creating blocked.02.avi fails, so the write is refused.
    EXPECT_FALSE(writer.write_video_frame(pixels.data()));
    EXPECT_FALSE(writer.is_open());
    // The index has already moved to 2 when the open fails.
    EXPECT_EQ(writer.segment_index(), 2);
    const int16_t sound[2] = {};
    // Once closed, the writer refuses sound too.
    EXPECT_FALSE(writer.write_audio(sound, 1));
    // The first file was finished before the failed open and still holds its 3 frames.
    const Counts counts = counts_of(folder.path("blocked.01.avi"));
    EXPECT_EQ(counts.total_frames, 3u);
    EXPECT_EQ(probe(folder.path("blocked.01.avi"))["0.nb_read_frames"], "3");
}

TEST(AviWriterSplit, ANamedFirstFileKeepsItsNameAndThePiecesAfterItCountFromTwo) {
    TempFolder folder("tms-avi");
    AviWriter writer(SPLIT);
    // Only the first file keeps the name as given, including the upper-case extension; later
    // pieces take .02.avi, .03.avi.
    writer.set_first_file_unnumbered(true);
    ASSERT_TRUE(writer.open(folder.path("Clip.AVI"), 30.0f, 0, 100));
    EXPECT_EQ(writer.file_name(), folder.path("Clip.AVI"));
    Capture capture(writer, WIDTH, HEIGHT);
    for (int frame = 0; frame < 7; ++frame) capture.write_frame(frame);
    EXPECT_EQ(writer.file_name(), folder.path("Clip.03.avi"));
    ASSERT_TRUE(writer.close());
    const struct {
        const char* file;
        uint32_t frames;
    } pieces[] = {{"Clip.AVI", 3}, {"Clip.02.avi", 3}, {"Clip.03.avi", 1}};
    for (const auto& piece : pieces) EXPECT_EQ(counts_of(folder.path(piece.file)).total_frames, piece.frames);
    // There is no .01 piece when the first file is unnumbered.
    EXPECT_EQ(access(folder.path("Clip.01.avi").c_str(), F_OK), -1);
}
