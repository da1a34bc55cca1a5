#include "platform/file_in_progress.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

namespace platform {
namespace {

// Never destroyed: the handler that empties it runs during exit, among the static destructors.
struct Unfinished {
    std::mutex lock;
    std::multiset<std::string> paths;
};

void remove_unfinished_files();

// A file or a link the run made; never what a link pointed at, nor a device it was given to write
// to (a named file may be /dev/full, or a pipe).
void remove_file(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)))
        std::remove(path.c_str());
}

Unfinished& unfinished() {
    static Unfinished* files = [] {
        auto* made = new Unfinished;
        std::atexit(remove_unfinished_files);
        return made;
    }();
    return *files;
}

void remove_unfinished_files() {
    Unfinished& files = unfinished();
    std::lock_guard<std::mutex> guard(files.lock);
    for (const std::string& path : files.paths) remove_file(path);
    files.paths.clear();
}

void add(const std::string& path) {
    Unfinished& files = unfinished();
    std::lock_guard<std::mutex> guard(files.lock);
    files.paths.insert(path);
}

// True when the path was still waiting (not yet removed at exit).
bool forget(const std::string& path) {
    Unfinished& files = unfinished();
    std::lock_guard<std::mutex> guard(files.lock);
    const auto found = files.paths.find(path);
    if (found == files.paths.end()) return false;
    files.paths.erase(found);
    return true;
}

}  // namespace

FileInProgress::FileInProgress(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) add(path_);
}

FileInProgress::~FileInProgress() { discard(); }

FileInProgress::FileInProgress(FileInProgress&& other) noexcept : path_(std::exchange(other.path_, {})) {}

FileInProgress& FileInProgress::operator=(FileInProgress&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void FileInProgress::keep() {
    if (!path_.empty()) forget(path_);
    path_.clear();
}

void FileInProgress::discard() {
    if (path_.empty()) return;
    if (forget(path_)) remove_file(path_);
    path_.clear();
}

}  // namespace platform
