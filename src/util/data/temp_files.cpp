#include "util/data/temp_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Function-local, so it is constructed before the atexit handler is registered and therefore
// destroyed after the handler has run.
std::vector<std::string>& recorded_names() {
    static std::vector<std::string> names;
    return names;
}

std::string temp_folder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

void remove_at_exit_once() {
    static bool registered = false;
    if (!registered) registered = std::atexit(delete_temp_files) == 0;
}

}  // namespace

FILE* create_temp_file(std::string* why) {
    // mkstemp picks an unused name and creates the file exclusively (mode 0600), so no other
    // process can predict or pre-create it.
    const std::string folder = temp_folder();
    std::string name = folder + "/tms-data-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        if (why) *why = folder + ": " + std::strerror(errno);
        return nullptr;
    }
    recorded_names().push_back(name);
    remove_at_exit_once();
    FILE* file = fdopen(fd, "w+b");
    if (file == nullptr) close(fd);
    return file;
}

void delete_temp_files() {
    for (const std::string& name : recorded_names()) std::remove(name.c_str());
    recorded_names().clear();
}

const std::vector<std::string>& temp_files() { return recorded_names(); }
