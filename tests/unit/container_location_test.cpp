// Where the container is looked for: the current folder, beside the executable, then the installed
// one below the executable's prefix; and the first place that holds one is taken.
#include "main/container_location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/executable.h"
#include "temp_folder.h"

namespace {

TEST(ContainerLocation, ThePlacesInOrder) {
    const struct {
        const char* name;
        const char* executable_folder;
        std::vector<std::string> places;
    } cases[] = {
        {"data.trv",
         "/opt/tms/bin",
         {"data.trv", "/opt/tms/bin/data.trv", "/opt/tms/share/tarvolin/data.trv"}},
        {"data.trv", "/usr/games", {"data.trv", "/usr/games/data.trv", "/usr/share/tarvolin/data.trv"}},
        {"data.trv", "", {"data.trv"}},
        {"/srv/show/data.trv", "/opt/tms/bin", {"/srv/show/data.trv"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(container_places(c.name, c.executable_folder), c.places)
            << c.name << " from " << c.executable_folder;
}

TEST(ContainerLocation, TheCurrentFolderComesFirstAndTheResultIsAbsolute) {
    TempFolder folder;
    CurrentFolder current(folder.path());
    ContainerLocation none = locate_container("no-such-container.trv");
    EXPECT_TRUE(none.path.empty());
    EXPECT_EQ(none.looked_at, container_places("no-such-container.trv", platform::executable_folder()));

    folder.write("data.trv", "bytes");
    const ContainerLocation here = locate_container("data.trv");
    EXPECT_EQ(here.path, folder.path("data.trv"));
}

}  // namespace
