/*
 * Resolves /proc/self/exe, Linux's link to the running binary, and returns its folder, or an empty
 * string when that fails.
 */
#include <filesystem>
#include <system_error>

#include "platform/executable.h"

namespace platform {

std::string executable_folder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

}  // namespace platform
