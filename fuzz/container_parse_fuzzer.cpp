// Any byte string as a container file: the parser either splits it into well-formed entries or
// names the damage, and never reads outside the image. The entries it accepts are then handed out
// as the show takes them, text among them (shader sources are used as C strings): each copy ends
// in a zero within its buffer, whatever bytes the entry holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "util/data/container_image.h"
#include "util/data/data.h"

namespace {

// The datafile's only box here would be a fatal report: the input found a fault.
int refuse(const std::string&, const std::string&, unsigned) { __builtin_trap(); }

void hand_out_as_text(const DataEntry& entry) {
    int size = -1;
    char* text = load_file(entry.name, "rt", &size, true);
    if (!text || size != entry.size || text[size] != '\0' || std::strlen(text) > size_t(size))
        __builtin_trap();
    std::free(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<DataEntry> entries;
    std::string error;
    if (parse_container_image(data, size, entries, error)) {
        for (const DataEntry& entry : entries)
            if (entry.size < 0 || !entry.data || entry.used) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }

    reset_datafile_for_tests();
    set_datafile_mode(DATAFILE_MODE_READ);
    std::string read_error;
    if (read_datafile_image(data, size, read_error) != error.empty()) __builtin_trap();
    if (!error.empty()) return 0;
    // A name stored twice is a fatal report when asked for: the show never gets that far.
    std::vector<std::string> names;
    for (const DataEntry& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) == names.end())
        for (const DataEntry& entry : entries) hand_out_as_text(entry);
    return 0;
}

namespace platform {
int show_message_box(const std::string& text, const std::string& caption, unsigned type) {
    return refuse(text, caption, type);
}
int show_final_message_box(const std::string& text, const std::string& caption, unsigned type) {
    return refuse(text, caption, type);
}
}  // namespace platform
