#pragma once

#include <string>
#include <vector>

namespace pictures {

// Draws every picture of the show and writes each under output_dir; returns the paths written,
// relative to output_dir. Throws std::runtime_error when a picture cannot be written.
std::vector<std::string> generate_all(const std::string& output_dir);

}  // namespace pictures
