// generate_pictures OUTPUT_DIR: draws the show's pictures into OUTPUT_DIR.
#include <exception>
#include <iostream>

#include "pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_pictures OUTPUT_DIR\n";
        return 2;
    }
    try {
        for (const auto& path : pictures::generate_all(argv[1])) std::cout << "wrote " << path << "\n";
    } catch (const std::exception& error) {
        std::cerr << "generate_pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
