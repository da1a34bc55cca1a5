// make_container OUT [NAME=FILE ...]: writes a container holding each FILE under NAME, in order.
// Tests use it to give the show a container of their own.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "util/data/container_image.h"

// Exits with 2 on wrong usage, 1 when an input file cannot be read or writing the output fails,
// and 0 otherwise. With no NAME=FILE pairs it still writes a container of an empty body.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_container OUT [NAME=FILE ...]\n");
        return 2;
    }
    std::vector<uint8_t> body;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // Splits at the first '=', so a name cannot contain one but a file path can.
        const size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "make_container: expected NAME=FILE, got %s\n", argv[i]);
            return 2;
        }
        std::ifstream in(argument.substr(equals + 1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "make_container: cannot read %s\n", argument.c_str() + equals + 1);
            return 1;
        }
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Chunks go into the body in argument order, and the whole body is compressed once
        // afterwards.
        append_chunk(body, argument.substr(0, equals), bytes.data(), uint32_t(bytes.size()));
    }
    const std::vector<uint8_t> image = compress_container_body(body);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return out.good() ? 0 : 1;
}
