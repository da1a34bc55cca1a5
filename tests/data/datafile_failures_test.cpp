// Everything that ends the run: each with its fatal report, and no temporary file left behind.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "damaged_containers.h"
#include "datafile_fixture.h"
#include "util/data/container_image.h"

namespace {

// One call a mode forbids: `mode` is set first, then `call` must end the run with a report
// carrying `message`.
struct IllegalUse {
    const char* label;
    int mode;
    std::function<void()> call;
    const char* message;
};

class DataFileIllegalUseTest : public DataFileTest, public ::testing::WithParamInterface<IllegalUse> {};

TEST_P(DataFileIllegalUseTest, IsFatal) {
    // The mode is set directly, with no container read, so the call meets only the mode it
    // refuses.
    set_datafile_mode(GetParam().mode);
    EXPECT_FATAL_REPORT(GetParam().call(), GetParam().message);
}

const char* const GET_DATA_MESSAGE = "Illegal use of get_data(), can only be used in read mode!";
const char* const ADD_DATA_MESSAGE = "Illegal use of add_data(), can only be used in write mode!";

// The export_mp3 cases expect the assert's own text, which shows the mode values: none is 0, read
// 1 and write 2.
INSTANTIATE_TEST_SUITE_P(
    Calls, DataFileIllegalUseTest,
    ::testing::Values(
        IllegalUse{"get_data_mode_none", DATAFILE_MODE_NONE, [] { get_data("data/x", nullptr); },
                   GET_DATA_MESSAGE},
        IllegalUse{"get_data_write_mode", DATAFILE_MODE_WRITE, [] { get_data("data/x", nullptr); },
                   GET_DATA_MESSAGE},
        IllegalUse{"add_data_mode_none", DATAFILE_MODE_NONE, [] { add_data("data/x", 1, "x"); },
                   ADD_DATA_MESSAGE},
        IllegalUse{"add_data_read_mode", DATAFILE_MODE_READ, [] { add_data("data/x", 1, "x"); },
                   ADD_DATA_MESSAGE},
        IllegalUse{"export_mp3_mode_none", DATAFILE_MODE_NONE, [] { export_mp3(); },
                   "Failed assert DATAFILE_MODE_READ == mode\n DATAFILE_MODE_READ is 1\n mode is 0"},
        IllegalUse{"export_mp3_write_mode", DATAFILE_MODE_WRITE, [] { export_mp3(); },
                   "Failed assert DATAFILE_MODE_READ == mode\n DATAFILE_MODE_READ is 1\n mode is 2"}),
    [](const auto& info) { return std::string(info.param.label); });

class DataFileDamagedContainerTest : public DataFileTest,
                                     public ::testing::WithParamInterface<DamagedContainer> {};

// The same images the parser test uses, written to disk byte for byte and read through
// read_datafile, must end the run with the same messages.
TEST_P(DataFileDamagedContainerTest, ReadingItIsFatal) {
    const std::vector<uint8_t>& image = GetParam().image;
    write_file("data.trv", std::string(image.begin(), image.end()));
    set_datafile_mode(DATAFILE_MODE_READ);
    EXPECT_FATAL_REPORT(read_datafile("data.trv"), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileDamagedContainerTest, ::testing::ValuesIn(damaged_containers()),
                         [](const auto& info) { return info.param.label; });

TEST_F(DataFileTest, AMissingOrEmptyContainerIsFatal) {
    set_datafile_mode(DATAFILE_MODE_READ);
    EXPECT_FATAL_REPORT(read_datafile("missing.trv"), "Failed to open data file missing.trv for reading.\n");
    write_file("empty.trv", "");
    // A file that exists but has length zero fails on its length rather than on its header.
    EXPECT_FATAL_REPORT(read_datafile("empty.trv"), "Negative or zero file length: 0");
}

TEST_F(DataFileTest, ALookupThatFindsTwoEntriesIsFatal) {
    // Write mode never stores a name twice, so build the container by hand.
    std::vector<uint8_t> body;
    // Two chunks with the same name and different data, then one with a unique name, to show
    // lookups of other names still work.
    for (const char* data : {"a", "b"})
        append_chunk(body, "data/twin", reinterpret_cast<const uint8_t*>(data), 1);
    append_chunk(body, "data/single", reinterpret_cast<const uint8_t*>("c"), 1);
    const std::vector<uint8_t> image = compress_container_body(body);
    write_file("twins.trv", std::string(image.begin(), image.end()));
    read_container("twins.trv");

    const char* message =
        "Ouch, found more than one entry for data/twin in datafile. Duplicates make no sense here.";
    // Each of the three lookup paths must report the duplicate instead of picking one of the two.
    EXPECT_FATAL_REPORT(get_data("data/twin", nullptr), message);
    EXPECT_FATAL_REPORT(load_file("data/twin", "rb", nullptr, false), message);
    EXPECT_FATAL_REPORT(open_file("data/twin", "rb"), message);
    int size = 0;
    // The unique entry in the same container is still returned, with size 1.
    EXPECT_EQ(take(get_data("data/single", &size), size), "c");
}

// A fatal report leaves through exit(): the temporary files made so far go with it.
TEST_F(DataFileTest, AFatalReportLeavesNoTemporaryFile) {
    write_container("data.trv", {{"data/doc.xml", "<doc/>"}, {"data/more.xml", "<more/>"}});
    // The block runs in a child process: one entry's temporary file is opened and closed, another
    // is left open, and only once both are counted is the illegal add_data made to end the run;
    // otherwise the block returns normally and the exit check fails.
    EXPECT_EXIT(
        {
            read_container("data.trv");
            std::fclose(open_file("data/doc.xml", "rb"));
            FILE* still_open = open_file("data/more.xml", "rb");
            (void)still_open;
            if (temp_files().size() == 2) add_data("data/x", 1, "x");
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr(ADD_DATA_MESSAGE));
    // Back in the parent, the temporary folder must be empty, so both files, the closed one and
    // the still open one, went with the exit.
    EXPECT_THAT(files_in_temp_folder(), ::testing::IsEmpty());
}

// Writing fails where the file cannot be made, where the disk takes no byte (/dev/full: the
// bytes are buffered, so the close is what fails), and where no temporary file can be made
// (/sys refuses even root): each write of a container or of "Get mp3" ends in its report.
struct FailedWrite {
    const char* label;
    std::function<void()> prepare;  // in the test's folder, read or write mode set up
    std::function<void()> call;
    const char* message;
};

class DataFileFailedWriteTest : public DataFileTest, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(DataFileFailedWriteTest, IsFatal) {
    write_container("data.trv", {{"data/common/music/ss.mp3", "ID3 sound"}});
    read_container("data.trv");
    // Labels that begin with "container" switch to write mode with one added entry, so
    // write_datafile has something to write; the others stay in read mode with the mp3 entry for
    // export_mp3.
    if (std::string(GetParam().label).rfind("container", 0) == 0) {
        reset_datafile_for_tests();
        set_datafile_mode(DATAFILE_MODE_WRITE);
        add_data("data/x", 1, "x");
    }
    // Runs in the test's folder once the mode is set, so out.trv or ss.mp3 is made just where the
    // call will write; ss.mp3 is the base name of the container's mp3 entry.
    GetParam().prepare();
    EXPECT_FATAL_REPORT(GetParam().call(), GetParam().message);
}

// A folder named ss.mp3 cannot be opened as an output file, and TMPDIR set to /sys leaves
// tmpfile() no folder to use.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileFailedWriteTest,
    ::testing::Values(FailedWrite{"container_in_a_missing_folder", [] {},
                                  [] { write_datafile("missing/out.trv"); },
                                  "Failed to open data file missing/out.trv for writing"},
                      FailedWrite{"container_on_a_full_disk",
                                  [] { ASSERT_EQ(symlink("/dev/full", "out.trv"), 0); },
                                  [] { write_datafile("out.trv"); }, "Failed to write file contents!"},
                      FailedWrite{"container_without_a_temporary_folder", [] { setenv("TMPDIR", "/sys", 1); },
                                  [] { write_datafile("out.trv"); }, "Failed to create tmpfile()"},
                      FailedWrite{"mp3_where_a_folder_stands", [] { ASSERT_EQ(mkdir("ss.mp3", 0700), 0); },
                                  [] { export_mp3(); }, "Failed to create output file for ss.mp3"},
                      FailedWrite{"mp3_on_a_full_disk", [] { ASSERT_EQ(symlink("/dev/full", "ss.mp3"), 0); },
                                  [] { export_mp3(); }, "Failed to write output file for ss.mp3"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
