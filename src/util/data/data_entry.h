#pragma once
// One stored file of the datafile: the path it was requested by and its bytes.
#include <cstdint>
#include <memory>
#include <string>

struct DataEntry {
    std::string name;  // e.g. "data/common/music/ss12.xml", compared byte for byte
    int32_t size = 0;  // number of bytes in `data`, never negative
    std::unique_ptr<uint8_t[]> data;
    bool used = false;  // handed out by a read-mode request (the loading screen counts these)
};
