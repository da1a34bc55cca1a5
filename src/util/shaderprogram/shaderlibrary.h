#pragma once
// Every program the show shares, built once at start-up in a fixed order, plus the empty program.
#include <memory>
#include <string>
#include <vector>

#include "util/shaderprogram/shaderprogram.h"

struct ShaderLibraryEntry {
    const char* name;  // how scenes and the 3D renderer pick the program
    const char* vertex_file;
    const char* fragment_file;
};

// The library's programs in build order; their files live under "data/common/shaders/".
const std::vector<ShaderLibraryEntry>& shader_library_entries();

class ShaderLibrary {
public:
    ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // The program of that entry name ("shadow_depthwrite"), or null.
    ShaderProgram* get(const std::string& name) const;
    // The program built from exactly these two files, or null.
    ShaderProgram* get(const std::string& vertex_file, const std::string& fragment_file) const;

    // One per entry, in entry order.
    std::vector<std::unique_ptr<ShaderProgram>> programs;
    ShaderProgram empty;
};
