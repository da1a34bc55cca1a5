#pragma once
// The user's own small files: where settings live, and reading and replacing such a file whole.
// Failures are return values with the system's reason; nothing here prints or exits.
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The folder for the user's settings: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config; empty when neither is known.
std::string config_home();

struct SmallFile {
    std::optional<std::string> content;  // unset when it could not be read
    bool missing = false;                // ... because there is no such file
    std::string why;                     // ... else the reason
};
// The whole file, when it holds at most `max_bytes`.
SmallFile read_small_file(const std::string& path, size_t max_bytes);

// Replaces `path` with `content` so that a reader sees the old file or the new one, never a part:
// written to a temporary file beside it, flushed to disk, then renamed over it. Missing folders
// are made, readable by the user only. False with the reason when any step fails; the temporary
// file is then gone.
bool replace_file(const std::string& path, const std::string& content, std::string& why);

// Removes the file; true when it is gone, also when there was none.
bool remove_user_file(const std::string& path, std::string& why);

}  // namespace platform
