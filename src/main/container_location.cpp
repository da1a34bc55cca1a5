/*
 * Finds the container file to read. container_places builds the ordered list of candidate places,
 * and locate_container takes the first that is a regular file and makes it absolute.
 * read_located_container hands read_datafile either that path or, when none was found, the first
 * candidate plus all the others, so the report names every place tried.
 */
#include "main/container_location.h"

#include <filesystem>
#include <system_error>

#include "platform/executable.h"
#include "util/data/data.h"

namespace {

const char* const INSTALLED_FOLDER = "../share/tarvolin";

}  // namespace

std::vector<std::string> container_places(const std::string& name, const std::string& executable_folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> places{name};
    // Without an executable folder, or with an absolute name such as "/srv/data.trv", the name
    // alone is the single candidate.
    if (executable_folder.empty() || fs::path(name).is_absolute()) return places;
    const fs::path folder(executable_folder);
    places.push_back((folder / name).string());
    // lexically_normal folds the "..": folder "/opt/x/bin" and "data.trv" give
    // "/opt/x/share/tarvolin/data.trv".
    places.push_back((folder / INSTALLED_FOLDER / name).lexically_normal().string());
    return places;
}

ContainerLocation locate_container(const std::string& name) {
    ContainerLocation location;
    location.looked_at = container_places(name, platform::executable_folder());
    for (const std::string& place : location.looked_at) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(place, error)) continue;
        // Absolute, so that a later change of folder (the capture runner's output) keeps it.
        location.path = std::filesystem::absolute(place, error).string();
        // If absolute() fails, the path as found is kept rather than an empty one.
        if (error) location.path = place;
        break;
    }
    return location;
}

void read_located_container(const ContainerLocation& location) {
    if (!location.path.empty()) {
        read_datafile(location.path);
        return;
    }
    // looked_at always holds at least the name itself, so front() is valid and the rest are the
    // other places for the report.
    const std::vector<std::string> others(location.looked_at.begin() + 1, location.looked_at.end());
    read_datafile(location.looked_at.front(), others);
}
