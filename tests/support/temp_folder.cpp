/*
 * Manages scratch folders and the working directory for tests. TempFolder makes a unique folder
 * with mkdtemp and records it in a process-wide list. Its destructor unregisters and deletes the
 * folder. An exit handler deletes any folder still listed when the process calls exit before that
 * destructor has run. CurrentFolder switches the working directory and switches back when
 * destroyed.
 */
#include "temp_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

struct HeldFolder {
    std::string path;
    // Compared with getpid() before removal, so a forked child skips folders it did not make.
    pid_t maker;
};

// Function-local, so that it is constructed before the exit handler is registered and destroyed
// after the handler has run.
std::vector<HeldFolder>& held_folders() {
    static std::vector<HeldFolder> folders;
    return folders;
}

// A forked death-test child inherits its parent's list; only the maker removes a folder.
void remove_held_folders() {
    for (const HeldFolder& held : held_folders()) {
        if (held.maker != getpid()) continue;
        std::error_code ignored;
        fs::remove_all(held.path, ignored);
    }
    // The list is emptied after the loop, so a folder is never removed twice.
    held_folders().clear();
}

void hold(const std::string& path) {
    held_folders().push_back({path, getpid()});
    // The static initialiser runs once, so the handler is registered at the first hold only.
    static const bool registered = std::atexit(remove_held_folders) == 0;
    (void)registered;
}

void release(const std::string& path) {
    std::vector<HeldFolder>& folders = held_folders();
    // Removes every entry with this path, duplicates included.
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [&](const HeldFolder& held) { return held.path == path; }),
                  folders.end());
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    // mkdtemp replaces the six X characters in place, so pattern itself becomes the new folder's
    // path.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
    hold(path_);
}

TempFolder::~TempFolder() {
    release(path_);
    std::error_code ignored;
    // Errors are ignored here so that the destructor never throws.
    fs::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path(name);
    // Subfolders named in `name`, such as "a/b.bin", are created first.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // The stream state after the write shows whether opening or writing failed.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

std::string TempFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return write(name, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector, because the failed stream yields no characters.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CurrentFolder::CurrentFolder(const std::string& folder) : previous_(fs::current_path().string()) {
    // previous_ is taken before the change. A failed change throws std::filesystem::error, so the
    // destructor does not run and nothing is restored.
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    // Errors are ignored when restoring so that destruction never throws.
    fs::current_path(previous_, ignored);
}
