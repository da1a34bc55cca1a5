#include "artifacts.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

std::string fresh_artifacts_folder(const std::string& test_name) {
    const char* root = std::getenv("TMS_ARTIFACTS");
    if (!root || !*root) throw std::runtime_error("TMS_ARTIFACTS is not set");
    const std::filesystem::path folder = std::filesystem::path(root) / test_name;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!std::filesystem::create_directories(folder, error))
        throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    return folder.string();
}
