#pragma once
// A fresh folder for each test, which is also the current folder (asset paths are relative), with
// the datafile reading loose files from disk.
#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

class TestFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to `path` (relative to the folder), creating its folders.
    void write_file(const std::string& path, const std::string& bytes) const { folder_.write(path, bytes); }

private:
    TempFolder folder_{"tms-music-test"};
    CurrentFolder in_folder_{folder_.path()};
};
