#pragma once
// Each test runs in a fresh folder of its own, which is also the current folder (asset paths are
// relative) and, through TMPDIR, the parent of the datafile's temporary folder. The datafile
// starts from a fresh state, message boxes are answered and recorded, progress reports counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "temp_folder.h"
#include "util/data/data.h"

// Writes a file (relative to the test folder), creating its folders.
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
std::string read_stream(FILE* file);
// A heap buffer from the datafile as a string; the buffer is released. `size` is read only
// here, so take(get_data(name, &size), size) sees the size get_data stored.
std::string take(char* buffer, const int& size);

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Names of the files in the temporary folder.
    std::vector<std::string> files_in_temp_folder() const;

    // Writes container `path` holding `files` (name, bytes) in that order; afterwards the
    // datafile is fresh again.
    void write_container(const std::string& path,
                         const std::vector<std::pair<std::string, std::string>>& files);

    // Fresh datafile in read mode with container `path` read.
    void read_container(const std::string& path);

    TempFolder folder_{"tms-datafile-test"};
    const std::string root = folder_.path();
    const std::string temp_folder = root + "/tmp";
    BoxRecorder boxes;
    int progress_reports = 0;

private:
    CurrentFolder in_root_{root};
    std::string previous_tmpdir_;
    bool had_tmpdir_ = false;
};

// `statement` ends the process with the datafile's fatal report: exit status 1, a report naming
// src\util\data\data.cpp, and `message` in it.
#define EXPECT_FATAL_REPORT(statement, message)                                                    \
    EXPECT_EXIT(statement, ::testing::ExitedWithCode(1),                                           \
                ::testing::AllOf(::testing::HasSubstr("Error in file src\\util\\data\\data.cpp:"), \
                                 ::testing::HasSubstr(message)))
