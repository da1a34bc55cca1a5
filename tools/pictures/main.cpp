// generate_pictures OUTPUT_DIR: draws the show's pictures into OUTPUT_DIR.
// generate_pictures --icons OUTPUT_DIR: draws the application's icons there, as an icon theme.
#include <cstring>
#include <exception>
#include <iostream>

#include "pictures.h"

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
    if (argc != 2 && !icons) {
        std::cerr << "usage: generate_pictures [--icons] OUTPUT_DIR\n";
        return 2;
    }
    try {
        const char* output_dir = argv[argc - 1];
        const auto written =
            icons ? pictures::generate_icons(output_dir) : pictures::generate_all(output_dir);
        for (const auto& path : written) std::cout << "wrote " << path << "\n";
    } catch (const std::exception& error) {
        std::cerr << "generate_pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
