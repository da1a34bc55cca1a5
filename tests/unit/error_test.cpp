#include "util/error/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "report_capture.h"

namespace {

const char* const THIS_FILE = "tests\\unit\\error_test.cpp";

std::string caption_at(int line) {
    return std::string("Error in file ") + THIS_FILE + ":" + std::to_string(line);
}

TEST(SourcePath, UsesBackslashes) {
    EXPECT_EQ(error_report::source_path("src/util/data/data.cpp"), "src\\util\\data\\data.cpp");
    EXPECT_EQ(error_report::source_path("main.cpp"), "main.cpp");
}

// Each form's report: a caption naming the line that raised it (the location-only form's is just
// "Error"), then the same caption in the text, an empty line and the reason.
TEST(FatalReport, EachFormNamesItsLineAndTheReason) {
    const int i = 7;
    const int channels = 1;
    const char* fp = nullptr;
    struct Case {
        const char* form;
        std::function<void(int& line)> raise;  // notes the line it raises from
        const char* caption;                   // null: the line's caption
        std::string reason;
    };
    // The report names the line that __LINE__ stands on.
    // clang-format off
    const Case cases[] = {
        {"streamed message",
         [&](int& line) { line = __LINE__; report_fatal_error("Unrecognized aspect ratio option " << 5 << ":" << 4 << "!" << true << 0.1f); },
         nullptr, "\n\nUnrecognized aspect ratio option 5:4!10.1"},
        {"assertion, the condition as written",
         [&](int& line) { line = __LINE__; fatal_assert(( i >= 0 && i < 6 )); },
         nullptr, "\n\nFailed assert ( i >= 0 && i < 6 )"},
        {"equality, both sides even of a literal",
         [&](int& line) { line = __LINE__; fatal_assert_equal(2, channels); },
         nullptr, "\n\nFailed assert 2 == channels\n 2 is 2\n channels is 1"},
        {"null check, the pointer's name",
         [&](int& line) { line = __LINE__; fatal_null_check(fp); },
         nullptr, "\n\nfp is NULL"},
        {"location only, no reason",
         [&](int& line) { line = __LINE__; report_fatal_location(); },
         "Error", "\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        int line = 0;
        const FatalReport report = capture_report([&] { c.raise(line); });
        EXPECT_EQ(report.caption, c.caption ? std::string(c.caption) : caption_at(line));
        EXPECT_EQ(report.text, caption_at(line) + c.reason);
    }
}

TEST(FatalReport, PassingChecksReportNothing) {
    FatalReportCatcher catcher;
    const int mode = 1;
    const char* pointer = "x";
    EXPECT_NO_THROW({
        fatal_assert(mode == 1);
        fatal_assert_equal(1, mode);
        fatal_null_check(pointer);
    });
}

TEST(FatalReport, EqualityAssertionEvaluatesEachSideOnce) {
    int calls = 0;
    auto next = [&calls] { return ++calls; };
    const FatalReport report = capture_report([&] { fatal_assert_equal(next(), 5); });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(report.text.find("\n next() is 1\n 5 is 5"), std::string::npos) << report.text;
}

// The real path: the box is answered, the report reaches stderr and the process ends with 1.
TEST(FatalReportDeathTest, EveryFormExitsWithStatusOneAfterTheBox) {
    BoxRecorder answer_ok;
    const char* tmpbuffer = nullptr;
    EXPECT_EXIT(report_fatal_error("Video mode set failed: "
                                   << "no visual"),
                testing::ExitedWithCode(1),
                "Error in file tests.unit.error_test.cpp:[0-9]+\n\nVideo mode set failed: no visual");
    EXPECT_EXIT(fatal_assert(tmpbuffer != nullptr), testing::ExitedWithCode(1),
                "Failed assert tmpbuffer != nullptr");
    // The report names the line that __LINE__ stands on.
    // clang-format off
    EXPECT_EXIT(fatal_assert_equal(1, 2), testing::ExitedWithCode(1), "Failed assert 1 == 2\n 1 is 1\n 2 is 2");
    // clang-format on
    EXPECT_EXIT(fatal_null_check(tmpbuffer), testing::ExitedWithCode(1), "tmpbuffer is NULL");
    EXPECT_EXIT(report_fatal_location(), testing::ExitedWithCode(1),
                "Error in file tests.unit.error_test.cpp:[0-9]+\n");
}

}  // namespace
