#include <gmock/gmock.h>

#include "datafile_fixture.h"
#include "report_capture.h"
#include "util/data/log_line.h"

namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST_F(DataFileTest, StreamsInReadModeAreTemporaryFilesThatDeleteTempFilesRemoves) {
    write_container("data.trv", {{"data/one.xml", "<one/>"}, {"data/two.tga", "TGA"}});
    read_container("data.trv");

    FILE* one = open_file("data/one.xml", "rb");
    FILE* two = open_file("data/two.tga", "rb");
    FILE* one_again = open_file("data/one.xml", "rb");
    ASSERT_TRUE(one && two && one_again);
    EXPECT_EQ(read_stream(one), "<one/>");
    EXPECT_EQ(read_stream(two), "TGA");
    EXPECT_EQ(read_stream(one_again), "<one/>");

    // Three distinct files with unpredictable names, all in the system's temporary folder.
    ASSERT_THAT(temp_files(), SizeIs(3));
    EXPECT_THAT(files_in_temp_folder(), SizeIs(3));
    for (const std::string& name : temp_files())
        EXPECT_THAT(name, ::testing::StartsWith(temp_folder + "/")) << name;
    EXPECT_NE(temp_files()[0], temp_files()[2]);

    std::fclose(one);
    std::fclose(two);
    delete_temp_files();  // one stream is still open, as a consumer may leave it
    EXPECT_THAT(files_in_temp_folder(), IsEmpty());
    EXPECT_THAT(temp_files(), IsEmpty());
    std::fclose(one_again);
}

// A temporary folder nobody may create a file in (/sys refuses even root) is no missing asset: the
// report names the folder and the system's reason.
TEST_F(DataFileTest, ATemporaryFolderThatCannotBeUsedIsNamedWithItsReason) {
    write_container("data.trv", {{"data/one.xml", "<one/>"}});
    read_container("data.trv");
    setenv("TMPDIR", "/sys", 1);
    const FatalReport report = capture_report([] { open_file("data/one.xml", "rb"); });
    EXPECT_EQ(report_message(report),
              "Failed to create a temporary file for data/one.xml in /sys: Permission denied");
    EXPECT_THAT(temp_files(), IsEmpty());
}

TEST_F(DataFileTest, WritingAContainerLeavesItsBodyFileForDeleteTempFiles) {
    set_datafile_mode(DATAFILE_MODE_WRITE);
    add_data("data/x", 1, "x");
    testing::internal::CaptureStdout();
    write_datafile("out.trv");
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(files_in_temp_folder(), SizeIs(1));
    delete_temp_files();
    EXPECT_THAT(files_in_temp_folder(), IsEmpty());
}

TEST(LogLine, StampsLocalTimeWithZeroFilledFieldsAndMilliseconds) {
    EXPECT_EQ(format_log_line(platform::LocalTime{2024, 3, 5, 7, 8, 9, 45}, "Writing datafile x\n"),
              "2024-03-05 07:08:09:045 Writing datafile x\n");
    EXPECT_EQ(format_log_line(platform::LocalTime{1999, 12, 31, 23, 59, 59, 999}, ""),
              "1999-12-31 23:59:59:999 ");
}

}  // namespace
