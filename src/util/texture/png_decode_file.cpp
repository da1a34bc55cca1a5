// Reading a PNG through the datafile; kept apart from the decoder so the decoder alone needs
// nothing from the rest of the show.
#include <cstdio>
#include <vector>

#include "util/data/data.h"
#include "util/texture/png_loader.h"

namespace {

// The whole stream, or false when its length can't be taken or it ends early.
bool read_whole(FILE* file, std::vector<uint8_t>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
    bytes.resize(size_t(length));
    return length == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

int GenericPngDecoder::decode_file(const std::string& name) {
    FILE* file = open_file(name, "rb");
    if (file == nullptr) return -1;
    std::vector<uint8_t> bytes;
    const bool read = read_whole(file, bytes);
    std::fclose(file);
    if (!read) return -1;
    return decode_bytes(bytes.data(), bytes.size());
}
