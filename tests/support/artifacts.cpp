/*
 * Resolves the artifacts root from TMS_ARTIFACTS, or from the built-in TMS_TEST_ARTIFACTS when
 * that variable is unset or empty, and makes test folders and files beneath it.
 */
#include "artifacts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

std::filesystem::path artifacts_root() {
    const char* root = std::getenv("TMS_ARTIFACTS");
    return (root && *root) ? std::filesystem::path(root) : std::filesystem::path(TMS_TEST_ARTIFACTS);
}

}  // namespace

std::string fresh_artifacts_folder(const std::string& test_name) {
    const std::filesystem::path folder = artifacts_root() / test_name;
    std::error_code error;
    // The error code keeps a missing folder from throwing here. If removal fails, the folder is
    // left in place, so create_directories below returns false and the call throws.
    std::filesystem::remove_all(folder, error);
    if (!std::filesystem::create_directories(folder, error))
        throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    return folder.string();
}

std::string save_test_artifact(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = artifacts_root() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // One check after the write also catches a file that failed to open, since the write leaves
    // the failed stream state set.
    if (!out) throw std::runtime_error("cannot write the artifact " + path.string());
    return path.string();
}
