#pragma once
// A file being written that cannot be played until it is finished (a video's index is written
// last). Until `keep` it is removed when this object goes, and on every way out of the process that
// skips that (std::exit after a fatal report or an early quit): a run that ends early never leaves
// a broken file. Thread-safe: the files may be written on another thread than the one that exits.
#include <string>

namespace platform {

class FileInProgress {
public:
    FileInProgress() = default;
    // `path` as the file was created; it is removed at exit unless kept or discarded first.
    explicit FileInProgress(std::string path);
    // Removes the file unless it was kept.
    ~FileInProgress();
    FileInProgress(FileInProgress&& other) noexcept;
    FileInProgress& operator=(FileInProgress&& other) noexcept;
    FileInProgress(const FileInProgress&) = delete;
    FileInProgress& operator=(const FileInProgress&) = delete;

    // The file is finished: it stays.
    void keep();
    // The file cannot be finished: it is removed now.
    void discard();
    const std::string& path() const { return path_; }

private:
    std::string path_;  // empty once kept or discarded
};

}  // namespace platform
