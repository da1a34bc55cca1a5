// Lists the entries of a datafile container, or extracts one of them.
//
//   datafile_inspect CONTAINER             one line per entry: size in bytes, then the name
//   datafile_inspect CONTAINER NAME OUT    writes the bytes of entry NAME to file OUT
//
// A damaged container is reported with the message the show would stop with; the exit status is
// then 1 (2 for wrong usage).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "util/data/container_image.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "datafile_inspect: %s\n", message.c_str());
    return 1;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int list_entries(const std::vector<DataEntry>& entries) {
    long long total = 0;
    for (const DataEntry& entry : entries) {
        std::printf("%10d  %s\n", entry.size, entry.name.c_str());
        total += entry.size;
    }
    std::printf("%zu entries, %lld bytes\n", entries.size(), total);
    return 0;
}

int extract_entry(const std::vector<DataEntry>& entries, const std::string& name,
                  const std::string& output_path) {
    const DataEntry* found = nullptr;
    for (const DataEntry& entry : entries) {
        if (entry.name != name) continue;
        if (found != nullptr) return fail("more than one entry named " + name);
        found = &entry;
    }
    if (found == nullptr) return fail("no entry named " + name);
    FILE* out = std::fopen(output_path.c_str(), "wb");
    if (out == nullptr) return fail("cannot create " + output_path);
    const bool written = found->size == 0 || std::fwrite(found->data.get(), size_t(found->size), 1, out) == 1;
    if (std::fclose(out) != 0 || !written) return fail("cannot write " + output_path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s CONTAINER [NAME OUT]\n", argv[0]);
        return 2;
    }
    const std::string container = argv[1];
    std::vector<uint8_t> image;
    if (!read_whole_file(container, image)) return fail("cannot read " + container);
    std::vector<DataEntry> entries;
    std::string error;
    if (!parse_container_image(image.data(), image.size(), entries, error))
        return fail(container + ": " + error);
    return argc == 2 ? list_entries(entries) : extract_entry(entries, argv[2], argv[3]);
}
