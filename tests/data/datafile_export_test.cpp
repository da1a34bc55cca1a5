/*
 * Tests export_mp3 on containers read back from disk. Each case writes and reads a container, then
 * moves into a new empty export folder, so the listing afterwards holds only what the export
 * wrote. It checks the written base names and their bytes, one success box per file in container
 * order, and that no entry ends up marked used.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "datafile_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ExportCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> entries;
    // Base names, in the order their boxes must appear.
    std::vector<std::pair<std::string, std::string>> exported;  // file name, bytes
};

class DataFileExportTest : public DataFileTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(DataFileExportTest, WritesEveryMp3EntryToTheCurrentFolder) {
    write_container("data.trv", GetParam().entries);
    read_container("data.trv");
    std::filesystem::create_directory("export");
    std::filesystem::current_path("export");

    export_mp3();

    std::vector<std::string> written;
    for (const auto& file : std::filesystem::directory_iterator("."))
        written.push_back(file.path().filename().string());
    // Directory order is unspecified, so the listing and the expected names are both sorted; the
    // boxes stay unsorted, and that is what checks container order.
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected_names;
    std::vector<std::string> expected_boxes;
    for (const auto& [name, bytes] : GetParam().exported) {
        expected_names.push_back(name);
        expected_boxes.push_back("Success: Successfully exported " + name + " to the current folder");
        // Read relative to the export folder, now the current path.
        EXPECT_EQ(read_file(name), bytes) << name;
    }
    std::vector<std::string> shown;
    for (const ShownBox& box : boxes.boxes) shown.push_back(box.caption + ": " + box.text);
    EXPECT_EQ(shown, expected_boxes);
    std::sort(expected_names.begin(), expected_names.end());
    EXPECT_EQ(written, expected_names);
    for (const DataEntry& entry : datafile_entries()) EXPECT_FALSE(entry.used) << entry.name;
}

// The "none" case holds only names without "mp3", which give neither files nor boxes; the empty
// "mp3list" entry is still written, as an empty file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileExportTest,
    ::testing::Values(ExportCase{"none", {{"data/music/track.ogg", "ogg"}, {"data/readme.txt", "text"}}, {}},
                      ExportCase{"one",
                                 {{"data/common/music/ss12.xml", "<xml/>"},
                                  {"data/common/music/ss12.mp3", std::string("ID3\0\1\2", 6)}},
                                 {{"ss12.mp3", std::string("ID3\0\1\2", 6)}}},
                      ExportCase{
                          "two_in_list_order",
                          {{"data/b/second.mp3", "BB"}, {"data/x.png", "png"}, {"data/a/first.mp3", "A"}},
                          {{"second.mp3", "BB"}, {"first.mp3", "A"}}},
                      // "mp3" anywhere in the name counts; without a "/" the last "\" separates.
                      ExportCase{"separators_and_empty",
                                 {{"music\\old\\theme.mp3", "theme"}, {"mp3list", ""}},
                                 {{"theme.mp3", "theme"}, {"mp3list", ""}}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
