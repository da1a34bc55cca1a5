#pragma once
// A fresh folder for each test, which is also the current folder (asset paths are relative), with
// the datafile reading loose files from disk.
#include <gtest/gtest.h>

#include <string>

class TestFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to `path` (relative to the folder), creating its folders.
    static void write_file(const std::string& path, const std::string& bytes);

    std::string root;

private:
    std::string previous_folder_;
};
