#include "screenshot_artifact.h"

#include <cstdint>
#include <vector>

#include "artifacts.h"
#include "png_memory.h"
#include "read_back.h"

std::string save_screenshot_artifact(const std::string& name, int width, int height) {
    std::vector<uint8_t> pixels = read_rgba_frame(width, height);
    // The window may keep no alpha; the picture is opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return save_test_artifact(name, rgba_png_file(width, height, pixels));
}
