// Any byte string as a container file: the parser either splits it into well-formed entries or
// names the damage, and never reads outside the image.
#include <cstdint>
#include <string>
#include <vector>

#include "util/data/container_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<DataEntry> entries;
    std::string error;
    if (parse_container_image(data, size, entries, error)) {
        for (const DataEntry& entry : entries)
            if (entry.size < 0 || !entry.data || entry.used) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
