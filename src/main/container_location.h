#pragma once
// Which container the show and the capture runner read: "data.trv" in the current folder, as
// always; without one there, the one beside the executable (a build folder), then the installed
// one, found from the executable's own place (PREFIX/bin/../share/tarvolin/data.trv), so that a
// moved prefix still finds its data.
#include <string>
#include <vector>

struct ContainerLocation {
    std::string path;                    // empty when none of the places holds one
    std::vector<std::string> looked_at;  // every place tried, in order
};

// The places to look for the container `name`, given the executable's folder (empty: `name` alone).
// An absolute name is the only place.
std::vector<std::string> container_places(const std::string& name, const std::string& executable_folder);

// The first of container_places(name, the running executable's folder) that exists, made absolute.
ContainerLocation locate_container(const std::string& name);

// Reads the container found, or ends the run with the standard report for the name, which then
// names every other place looked at.
void read_located_container(const ContainerLocation& location);
