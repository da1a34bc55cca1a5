/*
 * Provides the DataFileTest fixture and the file helpers the datafile tests share. SetUp creates
 * the temporary folder, saves any existing TMPDIR and points TMPDIR at that folder, then resets
 * the datafile and installs a progress hook that counts into progress_reports. TearDown resets the
 * datafile again and puts TMPDIR back as it was. write_container builds a container in write mode
 * and then returns the datafile to a fresh state with the counter at zero, so read_container can
 * follow it and the progress a test sees comes only from the reads.
 */
#include "datafile_fixture.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void DataFileTest::SetUp() {
    fs::create_directory(temp_folder);
    // The previous value is kept so TearDown can restore it, or unset TMPDIR if it was not set, so
    // the override does not reach later tests.
    if (const char* tmpdir = std::getenv("TMPDIR")) {
        had_tmpdir_ = true;
        previous_tmpdir_ = tmpdir;
    }
    setenv("TMPDIR", temp_folder.c_str(), 1);

    reset_datafile_for_tests();
    // Each progress report from the datafile adds one here; tests compare this count with the
    // number of requests that were served.
    set_datafile_progress_hook([this] { ++progress_reports; });
}

void DataFileTest::TearDown() {
    reset_datafile_for_tests();
    if (had_tmpdir_)
        setenv("TMPDIR", previous_tmpdir_.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

void write_file(const std::string& path, const std::string& bytes) {
    const fs::path file(path);
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the call returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string read_stream(FILE* file) {
    std::string bytes;
    char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
    return bytes;
}

std::string take(char* buffer, const int& size) {
    // The bytes are copied before the buffer is freed, so buffer must hold at least size bytes.
    std::string bytes(buffer, size_t(size));
    std::free(buffer);
    return bytes;
}

std::vector<std::string> DataFileTest::files_in_temp_folder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_folder))
        names.push_back(entry.path().filename().string());
    return names;
}

void DataFileTest::write_container(const std::string& path,
                                   const std::vector<std::pair<std::string, std::string>>& files) {
    reset_datafile_for_tests();
    set_datafile_mode(DATAFILE_MODE_WRITE);
    for (const auto& [name, bytes] : files) add_data(name, int(bytes.size()), bytes.data());
    // write_datafile logs each entry and a summary on stdout; the output is captured and discarded
    // to keep test output quiet.
    testing::internal::CaptureStdout();
    write_datafile(path);
    testing::internal::GetCapturedStdout();
    // The reset drops the written entries, and the hook is then installed again. Zeroing the
    // counter means the add_data reports from writing are not counted.
    reset_datafile_for_tests();
    set_datafile_progress_hook([this] { ++progress_reports; });
    progress_reports = 0;
}

void DataFileTest::read_container(const std::string& path) {
    // There is no reset here, so the caller must start from a fresh datafile, either through
    // write_container or through its own reset.
    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile(path);
}
