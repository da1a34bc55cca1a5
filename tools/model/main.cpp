// generate_model OUTPUT_FILE: writes the sound-system model as a COLLADA document.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "collada_document.h"
#include "sound_system.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_model OUTPUT_FILE\n";
        return 2;
    }
    try {
        const std::filesystem::path path = argv[1];
        // Creates any missing parent directories first so that a nested output path can be opened;
        // a bare file name has no parent and skips this step.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << model::write_collada(model::build_sound_system());
        // Closing before the check makes a failed final flush count as a write error, so the tool
        // returns 1 instead of 0.
        out.close();
        if (!out) {
            std::cerr << "generate_model: cannot write " << path.string() << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "generate_model: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
