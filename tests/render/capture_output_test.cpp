/*
 * Checks how command-line arguments become a capture output: each row is parsed with the program's
 * own option parser, then resolved against a folder test in which only "/work/videos" exists, and
 * the resulting codec, folder, first file, writer name and numbering are compared. A second table
 * checks the exact usage errors for an extension that clashes with --codec or is unknown, and a
 * last test checks how failure messages are joined into one line.
 */
#include "capture_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure_line.h"

namespace {

using Codec = RenderOptions::Codec;

// parse_render_options reads argv as a process receives it, with options from index 1, so a
// program name is put in front; the vector is taken by value so the caller's list is left alone.
std::variant<RenderOptions, std::string> parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tarvolin-render");
    return parse_render_options(int(arguments.size()), arguments.data());
}

// Resolves the output of these arguments, with "/work/videos" as the one folder that exists.
std::variant<CaptureOutput, std::string> resolve(std::vector<const char*> arguments) {
    // A parse failure comes back with a "parse: " prefix, so it can be told apart from an error
    // raised while resolving; the second test's messages carry no prefix, so they must come from
    // resolving.
    const auto options = parse(arguments);
    if (const auto* problem = std::get_if<std::string>(&options)) return "parse: " + *problem;
    // The lambda stands in for the filesystem's "is this a folder" check.
    return resolve_capture_output(std::get<RenderOptions>(options),
                                  [](const std::string& path) { return path == "/work/videos"; });
}

// A name with .avi is written as given and unnumbered; a folder (trailing "/", no extension, or an
// existing one) gets a default name, numbered ".01" for the AVI codecs but not for H264.
TEST(CaptureOutput, AFileNameIsTheFileAndItsExtensionPicksTheCodec) {
    const struct {
        std::vector<const char*> arguments;
        Codec codec;
        // writer_name is the name handed to the writer; H264 rows leave it empty because it is not
        // checked for them.
        const char *folder, *first_file, *writer_name;
        bool unnumbered;
    } cases[] = {
        {{"-o", "/work/clip.mp4"}, Codec::H264, "/work", "/work/clip.mp4", "", false},
        {{"-o", "/work/clip.avi"}, Codec::MOTION_JPEG, "/work", "/work/clip.avi", "/work/clip.avi", true},
        {{"-o", "/work/Clip.AVI", "--codec", "raw"},
         Codec::UNCOMPRESSED,
         "/work",
         "/work/Clip.AVI",
         "/work/Clip.AVI",
         true},
        {{"-o", "/work/clip.avi", "--codec", "ask"},
         Codec::ASK,
         "/work",
         "/work/clip.avi",
         "/work/clip.avi",
         true},
        {{"-o", "/work/clip.MP4", "--codec", "h264"}, Codec::H264, "/work", "/work/clip.MP4", "", false},
        {{"-o", "clip.avi"}, Codec::MOTION_JPEG, ".", "clip.avi", "clip.avi", true},
        {{"-o", "/clip.mp4"}, Codec::H264, "/", "/clip.mp4", "", false},
        // Folders: one ending in "/", one without an extension, one that exists whatever its name.
        {{"-o", "/work/out.mp4/"},
         Codec::MOTION_JPEG,
         "/work/out.mp4/",
         "/work/out.mp4/Tarvolin Moth System.01.avi",
         "/work/out.mp4/Tarvolin Moth System.avi",
         false},
        {{"-o", "/work/pieces/30"},
         Codec::MOTION_JPEG,
         "/work/pieces/30",
         "/work/pieces/30/Tarvolin Moth System.01.avi",
         "/work/pieces/30/Tarvolin Moth System.avi",
         false},
        {{"-o", "/work/take1.5", "--codec", "h264"},
         Codec::H264,
         "/work/take1.5",
         "/work/take1.5/Tarvolin Moth System.mp4",
         "",
         false},
        {{"-o", "/work/.hidden"},
         Codec::MOTION_JPEG,
         "/work/.hidden",
         "/work/.hidden/Tarvolin Moth System.01.avi",
         "/work/.hidden/Tarvolin Moth System.avi",
         false},
        {{"-o", "/work/videos", "--codec", "h264"},
         Codec::H264,
         "/work/videos",
         "/work/videos/Tarvolin Moth System.mp4",
         "",
         false},
        {{}, Codec::MOTION_JPEG, ".", "./Tarvolin Moth System.01.avi", "./Tarvolin Moth System.avi", false},
    };
    for (const auto& c : cases) {
        const auto result = resolve(c.arguments);
        // Every non-empty row starts with "-o", so index 1 is the output path.
        const std::string label = c.arguments.empty() ? "no --output" : c.arguments[1];
        // The streamed message is only built when the assertion fails, so std::get on the string
        // is valid there; ASSERT stops before std::get<CaptureOutput> could throw.
        ASSERT_TRUE(std::holds_alternative<CaptureOutput>(result))
            << label << ": " << std::get<std::string>(result);
        const CaptureOutput& output = std::get<CaptureOutput>(result);
        EXPECT_EQ(output.codec, c.codec) << label;
        EXPECT_EQ(output.folder, c.folder) << label;
        EXPECT_EQ(output.first_file, c.first_file) << label;
        // H264 rows skip the writer-name check; their empty strings are placeholders.
        if (c.codec != Codec::H264) {
            EXPECT_EQ(output.writer_name, c.writer_name) << label;
        }
        EXPECT_EQ(output.first_file_unnumbered, c.unnumbered) << label;
    }
}

// The option order does not matter, and an unknown extension is lower-cased in the message
// ("clip.Mov" gives '.mov') while the suggested folder keeps the name as typed.
TEST(CaptureOutput, AnExtensionThatDisagreesOrIsUnknownIsAUsageError) {
    const struct {
        std::vector<const char*> arguments;
        const char* problem;
    } cases[] = {
        {{"-o", "clip.mp4", "--codec", "mjpeg"},
         "--codec mjpeg does not write .mp4 files (--codec h264 does)"},
        {{"--codec", "raw", "-o", "clip.mp4"}, "--codec raw does not write .mp4 files (--codec h264 does)"},
        {{"-o", "clip.avi", "--codec", "h264"},
         "--codec h264 does not write .avi files (mjpeg, raw and ask do)"},
        {{"-o", "/work/clip.mkv"},
         "cannot write '.mkv' files: name a .avi or .mp4 file, or a folder ('/work/clip.mkv/')"},
        {{"-o", "clip.Mov"},
         "cannot write '.mov' files: name a .avi or .mp4 file, or a folder ('clip.Mov/')"},
    };
    for (const auto& c : cases) {
        const auto result = resolve(c.arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.problem;
        // Unlike the option tests, these messages must match exactly.
        EXPECT_EQ(std::get<std::string>(result), c.problem);
    }
}

// failure_line puts the program name and the failing path in front of the reason.
TEST(FailureLine, NamesWhatFailedAndWhyInOneLine) {
    EXPECT_EQ(failure_line("/v/clip.avi", "cannot write the file: No space left on device"),
              "tarvolin-render: /v/clip.avi: cannot write the file: No space left on device");
    const struct {
        const char *message, *line;
    } cases[] = {
        {"Failed assert success", "Failed assert success"},
        {"Failed to open data file data.trv for reading.\nnor /a/data.trv\nnor /b/data.trv\n",
         "Failed to open data file data.trv for reading.; nor /a/data.trv; nor /b/data.trv"},
        {"Failed assert DATAFILE_MODE_READ == mode\n DATAFILE_MODE_READ is 1\n mode is 2",
         "Failed assert DATAFILE_MODE_READ == mode; DATAFILE_MODE_READ is 1; mode is 2"},
        {"Unrecognized chunk header: ABCD. \nRead 3 chunks, 0 MB before this\n",
         "Unrecognized chunk header: ABCD.; Read 3 chunks, 0 MB before this"},
        {"\n\n  \n", ""},
    };
    // one_line joins lines with "; ", trims spaces around each line (" mode is 2" loses its space,
    // "ABCD. " its trailing one) and drops empty lines, so an input of only blanks becomes "".
    for (const auto& c : cases) EXPECT_EQ(one_line(c.message), c.line) << c.message;
}

}  // namespace
