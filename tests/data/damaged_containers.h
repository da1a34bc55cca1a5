#pragma once
// Damaged container images and the message each must be reported with. The container parser
// test checks the messages exactly; the datafile test reads each one from disk and expects the
// fatal report.
#include <cstdint>
#include <string>
#include <vector>

struct DamagedContainer {
    std::string label;
    std::vector<uint8_t> image;
    std::string message;
};

std::vector<DamagedContainer> damaged_containers();

// A sound container with one entry, "data/a.txt" holding "hello world".
std::vector<uint8_t> one_entry_container();
