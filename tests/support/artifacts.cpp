#include "artifacts.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "png_memory.h"
#include "read_back.h"

std::string save_test_artifact(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(TMS_TEST_ARTIFACTS) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the artifact " + path.string());
    return path.string();
}

std::string save_screenshot_artifact(const std::string& name, int width, int height) {
    std::vector<uint8_t> pixels = read_rgba_frame(width, height);
    // The window may keep no alpha; the picture is opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return save_test_artifact(name, rgba_png_file(width, height, pixels));
}
