#pragma once
// Folders for the files a test writes, under the system's temporary folder (TMPDIR), each removed
// with all it holds when its owner goes. A death test's child ends with exit() and never reaches
// its destructors, so a process also removes, as it exits, the folders it made and still holds.
// No GoogleTest here: the audio benchmark and the tool tests (pictures, music generator) take
// this file alone.
#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
public:
    // Makes "<prefix>-XXXXXX"; throws std::runtime_error when it cannot.
    explicit TempFolder(const std::string& prefix = "tms-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string path(const std::string& name) const { return path_ + "/" + name; }

    // Writes `bytes` as `name` in the folder, making the folders on its way, and returns its path;
    // throws std::runtime_error when the file cannot be written.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string path_;
};

// The bytes of the file at `path`; none when it cannot be read.
std::vector<uint8_t> read_file_bytes(const std::string& path);

// Makes a folder the current one for its lifetime; the previous one is current again after.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string previous_;
};
