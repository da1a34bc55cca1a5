// Write mode collects what the show requests; read mode serves the same bytes from the container.
#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "datafile_fixture.h"
#include "util/data/container_image.h"

namespace {

using ::testing::ElementsAre;

// Returns the names in the order the datafile holds its entries.
std::vector<std::string> entry_names() {
    std::vector<std::string> names;
    for (const DataEntry& entry : datafile_entries()) names.push_back(entry.name);
    return names;
}

const std::string SHADER = "void main() {\n  gl_FragColor = vec4(1.0);\n}\n";
// The PNG-like bytes contain zero bytes, so the length of 20 is given explicitly and the string is
// not cut at the first zero.
const std::string IMAGE("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00\x01", 20);
const std::string DOCUMENT = "<music tempo=\"145\"/>";
// Explicit length of 13: four bytes with zeros, eight letters and one final byte.
const std::string SCENE("\x01\x00\x02\x00compiled\xfe", 13);

TEST_F(DataFileTest, ReadModeServesWhatWriteModeCollected) {
    write_file("data/shaders/glow.frag", SHADER);
    write_file("data/images/logo.png", IMAGE);
    write_file("data/music/ss12.xml", DOCUMENT);

    set_datafile_mode(DATAFILE_MODE_WRITE);
    int shader_size = 0, image_size = 0;
    EXPECT_EQ(take(load_file("data/shaders/glow.frag", "rt", &shader_size, true), shader_size),
              SHADER + '\0');
    EXPECT_EQ(take(load_file("data/images/logo.png", "rb", &image_size, false), image_size), IMAGE);
    FILE* document = open_file("data/music/ss12.xml", "rb");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(read_stream(document), DOCUMENT);
    std::fclose(document);
    add_data("data/scenes/room.bin", int(SCENE.size()), SCENE.data());
    // Two load_file calls, one open_file and one add_data each report progress once.
    EXPECT_EQ(progress_reports, 4);

    testing::internal::CaptureStdout();
    write_datafile("data.trv");
    testing::internal::GetCapturedStdout();
    // The loose files are removed, so everything after this must come from the container.
    std::filesystem::remove_all("data");

    reset_datafile_for_tests();
    // Same reset sequence as write_container: the hook is installed again and the counter restarts
    // so that only read-mode requests are counted.
    set_datafile_progress_hook([this] { ++progress_reports; });
    progress_reports = 0;
    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile("data.trv");
    EXPECT_THAT(entry_names(), ElementsAre("data/shaders/glow.frag", "data/images/logo.png",
                                           "data/music/ss12.xml", "data/scenes/room.bin"));

    // The terminator was stored with the text, so the size includes it.
    int size = 0;
    EXPECT_EQ(take(load_file("data/shaders/glow.frag", "rt", &size, true), size), SHADER + '\0');
    EXPECT_EQ(size, int(SHADER.size() + 1));
    EXPECT_EQ(take(get_data("data/images/logo.png", &size), size), IMAGE);
    // A binary entry asked for as text comes back unchanged and keeps its stored size, so only
    // entries stored with a terminator have it inside their size.
    EXPECT_EQ(take(load_file("data/images/logo.png", "rb", &size, true), size), IMAGE);
    document = open_file("data/music/ss12.xml", "rb");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(read_stream(document), DOCUMENT);
    std::fclose(document);
    EXPECT_EQ(take(get_data("data/scenes/room.bin", &size), size), SCENE);
    // Five requests were served from the container in read mode, one progress report each.
    EXPECT_EQ(progress_reports, 5);
    for (const DataEntry& entry : datafile_entries()) EXPECT_TRUE(entry.used) << entry.name;
}

TEST_F(DataFileTest, ContainerOrderIsFirstRequestOrder) {
    for (const char* name : {"data/c", "data/a", "data/b"}) write_file(name, name);
    set_datafile_mode(DATAFILE_MODE_WRITE);
    int size = 0;
    // First requests are made in the order c (load_file), a (open_file), z (add_data). The later
    // requests for a and b follow.
    std::free(load_file("data/c", "rb", &size, false));
    std::fclose(open_file("data/a", "rb"));
    add_data("data/z", 1, "z");
    testing::internal::CaptureStdout();
    // a was already collected, so this request only logs that it skipped a duplicate, which is why
    // stdout is captured. b is new and goes last, giving c, a, z, b.
    std::free(load_file("data/a", "rb", &size, false));
    std::free(load_file("data/b", "rb", &size, false));
    write_datafile("order.trv");
    testing::internal::GetCapturedStdout();

    const std::string image = read_file("order.trv");
    std::vector<DataEntry> entries;
    std::string error;
    ASSERT_TRUE(
        parse_container_image(reinterpret_cast<const uint8_t*>(image.data()), image.size(), entries, error))
        << error;
    std::vector<std::string> names;
    for (const DataEntry& entry : entries) names.push_back(entry.name);
    EXPECT_THAT(names, ElementsAre("data/c", "data/a", "data/z", "data/b"));
}

TEST_F(DataFileTest, UsedMarksOnlyTheEntriesHandedOut) {
    write_container("data.trv", {{"data/one", "1"}, {"data/two", "22"}, {"data/three", "333"}});
    read_container("data.trv");
    int size = 0;
    std::free(get_data("data/two", &size));
    std::vector<bool> used;
    for (const DataEntry& entry : datafile_entries()) used.push_back(entry.used);
    // Only data/two, the middle entry, was handed out, so it is the only one marked used.
    EXPECT_THAT(used, ElementsAre(false, true, false));
}

TEST_F(DataFileTest, NamesThatAreNotStoredGiveNullAndNoProgress) {
    write_container("data.trv", {{"data/here", "x"}});
    read_container("data.trv");
    int size = 77;
    EXPECT_EQ(get_data("data/missing", &size), nullptr);
    EXPECT_EQ(load_file("data/missing", "rb", &size, false), nullptr);
    EXPECT_EQ(open_file("data/missing", "rb"), nullptr);
    EXPECT_EQ(get_data("data/Here", &size), nullptr);  // names are case-sensitive
    // Failed lookups leave the size argument untouched, so it still holds 77.
    EXPECT_EQ(size, 77);
    EXPECT_EQ(progress_reports, 0);
    // A missing name given to open_file must not create a temporary file.
    EXPECT_TRUE(temp_files().empty());

    // Loose files that aren't there are no failure either.
    reset_datafile_for_tests();
    // Also in mode none and in write mode, a missing loose file just gives null.
    for (int mode : {DATAFILE_MODE_NONE, DATAFILE_MODE_WRITE}) {
        set_datafile_mode(mode);
        EXPECT_EQ(load_file("data/missing", "rb", &size, false), nullptr);
        EXPECT_EQ(open_file("data/missing", "rb"), nullptr);
    }
    // In write mode, failed loose reads add no entry.
    EXPECT_TRUE(datafile_entries().empty());
}

TEST_F(DataFileTest, AnEmptyEntryComesBackAsAValidEmptyCopy) {
    set_datafile_mode(DATAFILE_MODE_WRITE);
    add_data("data/empty", 0, nullptr);
    add_data("data/full", 3, "abc");
    testing::internal::CaptureStdout();
    write_datafile("data.trv");
    testing::internal::GetCapturedStdout();
    reset_datafile_for_tests();
    read_container("data.trv");

    int size = -1;
    // An entry of size 0 still gives a non-null buffer that must be freed.
    char* copy = get_data("data/empty", &size);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(size, 0);
    std::free(copy);
    FILE* stream = open_file("data/empty", "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(read_stream(stream), "");
    std::fclose(stream);
}

// Shader sources are used as C strings. A crafted container may store one without its terminator
// (a collected text carries it): every copy handed out ends in a zero inside its buffer, past the
// size it reports, which stays the entry's.
TEST_F(DataFileTest, EveryCopyHandedOutEndsInAZeroPastItsSize) {
    const std::string unterminated = "!!ARBvp1.0\nEND";
    write_container("data.trv", {{"data/common/shaders/crafted.vert", unterminated},
                                 {"data/images/logo.png", IMAGE},
                                 {"data/empty", ""}});
    read_container("data.trv");
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, std::string>>{{"data/common/shaders/crafted.vert", unterminated},
                                                          {"data/images/logo.png", IMAGE},
                                                          {"data/empty", ""}}) {
        SCOPED_TRACE(name);
        for (const bool as_text : {false, true}) {
            int size = -1;
            // Checks both the plain copy and the text path on each entry.
            char* copy = as_text ? load_file(name, "rt", &size, true) : get_data(name, &size);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(size, int(bytes.size()));
            EXPECT_EQ(std::string(copy, size_t(size)), bytes);
            // The zero sits one past the reported size, inside the buffer, so even an entry stored
            // without a terminator can be used as a C string.
            EXPECT_EQ(copy[size], '\0');
            std::free(copy);
        }
    }
    // Passing a null size pointer is allowed when the caller only needs the string.
    char* source = load_file("data/common/shaders/crafted.vert", "rt", nullptr, true);
    EXPECT_EQ(std::strlen(source), unterminated.size());
    std::free(source);
}

TEST_F(DataFileTest, LooseFilesInModeNoneAreReadButNotCollected) {
    write_file("data/text.txt", "line one\nline two\n");
    int size = 0;
    char* text = load_file("data/text.txt", "rt", &size, true);
    ASSERT_NE(text, nullptr);
    // 18 characters of text plus the terminator give 19.
    EXPECT_EQ(size, 19);
    EXPECT_STREQ(text, "line one\nline two\n");
    std::free(text);
    FILE* stream = open_file("data/text.txt", "rb");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    EXPECT_TRUE(datafile_entries().empty());
    // In mode none each of the two reads still reports progress once.
    EXPECT_EQ(progress_reports, 2);
}

TEST_F(DataFileTest, OnlyTheFirstReadDatafileCallActs) {
    write_container("data.trv", {{"data/first", "1"}});
    read_container("data.trv");
    write_file("data.trv", "no longer a container");
    // The file is no longer a container, but the second call does nothing, so the single entry
    // from the first read remains.
    read_datafile("data.trv");
    ASSERT_EQ(datafile_entries().size(), 1u);

    // In another mode the first call reads nothing but still counts.
    reset_datafile_for_tests();
    // This first call comes while the mode is still none after the reset. It reads nothing but
    // uses up the one call, so the read-mode call below is ignored too.
    read_datafile("missing.trv");
    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile("missing.trv");
    EXPECT_TRUE(datafile_entries().empty());
}

}  // namespace
