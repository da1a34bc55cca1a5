/*
 * Implements the user-file calls on POSIX descriptors. Reads are capped at a size. A replacement
 * goes through a temporary file beside the target that is written, synced and renamed over it.
 * Missing folders are created parents first with mode 0700. Each failure message is built from
 * strerror(errno) at the moment of failure, prefixed with the path involved.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_in_progress.h"
#include "platform/user_files.h"

namespace platform {

namespace {

constexpr mode_t PRIVATE_FOLDER = 0700;

std::string reason() { return std::strerror(errno); }

// "a/b/c" gives "a/b". A name without a slash gives "", and so does "/x"; make_folders treats ""
// as nothing to make.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Makes `folder` and every missing folder above it.
bool make_folders(const std::string& folder, std::string& why) {
    if (folder.empty()) return true;
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return true;
        why = folder + ": " + std::strerror(ENOTDIR);
        return false;
    }
    // Parents are made first, by recursion: for "a/b/c" with none of them existing, "a" is made,
    // then "a/b", then "a/b/c". EEXIST counts as success, because the folder may appear between
    // the stat and the mkdir.
    if (!make_folders(folder_of(folder), why)) return false;
    if (mkdir(folder.c_str(), PRIVATE_FOLDER) != 0 && errno != EEXIST) {
        why = folder + ": " + reason();
        return false;
    }
    return true;
}

bool write_all(int descriptor, const std::string& content) {
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = write(descriptor, content.data() + written, content.size() - written);
        if (count < 0 && errno == EINTR) continue;
        // A write that moves no bytes while some remain counts as a failure, so the loop cannot
        // spin forever.
        if (count <= 0) return false;
        written += size_t(count);
    }
    return true;
}

}  // namespace

std::string config_home() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, and an empty HOME counts as unknown.
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
    return {};
}

SmallFile read_small_file(const std::string& path, size_t max_bytes) {
    SmallFile file;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        file.missing = errno == ENOENT || errno == ENOTDIR;  // no file, or no folder for it
        file.why = reason();
        return file;
    }
    std::string content;
    std::vector<char> block(4096);
    for (;;) {
        const ssize_t count = read(descriptor, block.data(), block.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            file.why = reason();
            break;
        }
        if (count == 0) {
            file.content = std::move(content);
            break;
        }
        // The size is checked before appending, so the limit is exact: with max_bytes 10, a
        // 10-byte file is read whole and an 11-byte file fails. A failed read or an oversized file
        // leaves content unset.
        if (content.size() + size_t(count) > max_bytes) {
            file.why = "larger than " + std::to_string(max_bytes) + " bytes";
            break;
        }
        content.append(block.data(), size_t(count));
    }
    close(descriptor);
    return file;
}

bool replace_file(const std::string& path, const std::string& content, std::string& why) {
    if (!make_folders(folder_of(path), why)) return false;
    std::string temporary = path + ".XXXXXX";
    // mkostemp replaces the six X's in place, so `temporary` then names the file that was actually
    // created, and the FileInProgress below tracks that name.
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        why = folder_of(path) + ": " + reason();
        return false;
    }
    FileInProgress in_progress(temporary);  // removed on every way out until renamed
    const bool written = write_all(descriptor, content) && fsync(descriptor) == 0;
    // The reason is captured before close, so a close failure cannot overwrite the errno of the
    // earlier write or fsync failure; a close failure after a good write reports its own reason.
    const std::string write_reason = written ? std::string() : reason();
    if (close(descriptor) != 0 || !written) {
        why = temporary + ": " + (written ? reason() : write_reason);
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        why = path + ": " + reason();
        return false;
    }
    in_progress.keep();
    return true;
}

bool remove_user_file(const std::string& path, std::string& why) {
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    why = path + ": " + reason();
    return false;
}

}  // namespace platform
