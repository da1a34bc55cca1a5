// The writer's failures: each is told once, with the file and the system's reason, and leaves no
// file that cannot be played.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "util/avi/avi_writer.h"
#include "writer_fixtures.h"

namespace {

struct Reports {
    std::vector<std::string> lines;
    CaptureFailureReporter reporter() {
        return [this](const std::string& path, const std::string& reason) {
            lines.push_back(path + ": " + reason);
        };
    }
};

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(AviWriterFailure, EachFailureIsToldOnceWithTheFileAndTheReasonAndTheFileGoes) {
    TempFolder folder("tms-avi");
    // A file that takes no byte: a link to /dev/full. Frames of 64 x 48 pass the stdio buffer, so
    // the first frame's write reaches it.
    ASSERT_EQ(symlink("/dev/full", folder.path("full.avi").c_str()), 0);
    const struct {
        const char* name;
        bool opens;
        const char* report;
    } cases[] = {
        {"missing/clip.avi", false, "missing/clip.01.avi: cannot create the file: No such file or directory"},
        {"full.avi", true, "full.avi: cannot write the file: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reports reports;
        AviWriter writer;
        writer.set_failure_reporter(reports.reporter());
        writer.set_first_file_unnumbered(std::string(c.name) == "full.avi");
        EXPECT_EQ(writer.open(folder.path(c.name), 30.0f, 0, 100), c.opens);
        if (c.opens) {
            Capture capture(writer, 64, 48);
            const std::vector<uint8_t> frame = capture.frame(0);
            EXPECT_FALSE(writer.write_video_frame(frame.data()));
            EXPECT_FALSE(writer.write_video_frame(frame.data()));  // told once only
            EXPECT_TRUE(writer.close());                           // nothing left open to finish
        }
        ASSERT_EQ(reports.lines.size(), 1u);
        EXPECT_EQ(reports.lines[0], folder.path(c.report));
    }
    // The link went with the file it stood for; what it pointed at is still there.
    EXPECT_FALSE(exists(folder.path("full.avi")));
    EXPECT_TRUE(exists("/dev/full"));
}

// In a child process: a file-size limit that lets three 64 x 48 frames (9224 bytes a chunk after
// the 1036 bytes of headers) through and stops the index written after them. Exits 0 when the
// frames were written and the close failed, telling of it once.
[[noreturn]] void write_three_frames_under_a_size_limit(const std::string& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1036 + 3 * 9224 + 8, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    Reports reports;
    AviWriter writer;
    writer.set_failure_reporter(reports.reporter());
    writer.set_first_file_unnumbered(true);
    bool written = writer.open(path, 30.0f, 0, 100);
    writer.set_video_size(64, 48);
    const std::vector<uint8_t> frame(64 * 48 * 3, 7);
    for (int n = 0; n < 3; ++n) written = written && writer.write_video_frame(frame.data());
    const bool closed = writer.close();
    for (const std::string& line : reports.lines) std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(written && !closed && reports.lines.size() == 1 ? 0 : 1);
}

// In a child process: one file left open, as a fatal report leaves the writer of a capture
// (reachable from a static, so no leak is reported), and one finished; then the process exits.
[[noreturn]] void exit_with_one_file_unfinished(const std::string& unfinished, const std::string& finished) {
    static AviWriter* left_open = new AviWriter;
    left_open->set_first_file_unnumbered(true);
    left_open->open(unfinished, 30.0f, 0, 100);
    AviWriter done;
    done.set_first_file_unnumbered(true);
    done.open(finished, 30.0f, 0, 100);
    done.close();
    std::exit(exists(unfinished) && exists(finished) ? 3 : 4);
}

TEST(AviWriterFailure, AFinishThatFailsAfterEveryFrameIsToldAndRemovesTheFile) {
    TempFolder folder("tms-avi");
    const std::string path = folder.path("limited.avi");
    EXPECT_EXIT(write_three_frames_under_a_size_limit(path), testing::ExitedWithCode(0),
                "limited.avi: cannot finish the file: File too large");
    EXPECT_FALSE(exists(path));
}

TEST(AviWriterFailure, AFileStillBeingWrittenWhenTheProcessExitsIsRemoved) {
    TempFolder folder("tms-avi");
    const std::string unfinished = folder.path("unfinished.avi"), finished = folder.path("finished.avi");
    EXPECT_EXIT(exit_with_one_file_unfinished(unfinished, finished), testing::ExitedWithCode(3), "");
    EXPECT_FALSE(exists(unfinished));
    EXPECT_TRUE(exists(finished));
}

}  // namespace
