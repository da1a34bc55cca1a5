#include "decoder_harness_input.h"

#include <cstdio>
#include <string>

#include "platform/message_box.h"
#include "util/data/data.h"

namespace {

const uint8_t* served_data = nullptr;
size_t served_size = 0;

}  // namespace

void serve_as_file(const uint8_t* data, size_t size) {
    served_data = data;
    served_size = size;
}

FILE* open_file(const std::string&, const char*) {
    // A memory stream can't be empty; an empty input is an empty file all the same.
    if (served_size == 0) return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<uint8_t*>(served_data), served_size, "rb");
}

namespace platform {
int show_message_box(const std::string&, const std::string&, unsigned) { return IDOK; }
int show_final_message_box(const std::string&, const std::string&, unsigned) { return IDOK; }
}  // namespace platform
