// Reading the score through the datafile, apart from the parser so that the parser needs nothing
// but the bytes (the fuzz harness links it alone).
#include <cstdlib>
#include <memory>

#include "util/data/data.h"
#include "util/music/midi.h"

MidiFile::MidiFile(const std::string& path) {
    int size = 0;
    const std::unique_ptr<char, decltype(&std::free)> bytes(load_file(path, "rb", &size, true), &std::free);
    if (!bytes) return;
    parse(reinterpret_cast<const uint8_t*>(bytes.get()), size_t(size), path);
    valid_ = true;
}
