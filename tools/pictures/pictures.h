#pragma once

#include <string>
#include <vector>

namespace pictures {

// Draws every picture of the show and writes each under output_dir; returns the paths written,
// relative to output_dir. Throws std::runtime_error when a picture cannot be written.
std::vector<std::string> generate_all(const std::string& output_dir);

// Draws the application's icon at each size an icon theme asks for, into output_dir laid out as
// an icon theme ("hicolor/48x48/apps/<name>.png", ...); returns the paths written, as above.
std::vector<std::string> generate_icons(const std::string& output_dir);

}  // namespace pictures
