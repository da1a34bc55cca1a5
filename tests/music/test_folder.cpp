#include "test_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "util/data/data.h"

namespace fs = std::filesystem;

void TestFolder::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "tms-music-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    previous_folder_ = fs::current_path().string();
    fs::current_path(root);
    reset_datafile_for_tests();
}

void TestFolder::TearDown() {
    reset_datafile_for_tests();
    fs::current_path(previous_folder_);
    fs::remove_all(root);
}

void TestFolder::write_file(const std::string& path, const std::string& bytes) {
    const fs::path file(path);
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
