/*
 * Checks parse_container_image from both sides. Each image from damaged_containers() is parsed
 * from a heap copy of exactly its size and must fail with exactly its listed message. Bodies built
 * with append_chunk and packed with compress_container_body must parse back into entries in chunk
 * order, keeping empty data, an empty name and a repeated name, and an empty body must parse to no
 * entries.
 */
#include "util/data/container_image.h"

#include <gtest/gtest.h>

#include "damaged_containers.h"

namespace {

// The size is passed along, so zero bytes inside the data survive; a null-terminated read would
// turn the "\0\1\2" entry below into an empty string.
std::string text_of(const DataEntry& entry) {
    return std::string(reinterpret_cast<const char*>(entry.data.get()), size_t(entry.size));
}

class DamagedContainerParseTest : public ::testing::TestWithParam<DamagedContainer> {};

TEST_P(DamagedContainerParseTest, FailsWithTheMessageNamingTheDamage) {
    const DamagedContainer& damaged = GetParam();
    // Exactly sized, so any read past the image is a heap overflow.
    const std::unique_ptr<uint8_t[]> image(new uint8_t[damaged.image.size()]);
    std::copy(damaged.image.begin(), damaged.image.end(), image.get());
    std::vector<DataEntry> entries;
    std::string error;
    EXPECT_FALSE(parse_container_image(image.get(), damaged.image.size(), entries, error));
    // The whole message must match, not just a part of it.
    EXPECT_EQ(error, damaged.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedContainerParseTest, ::testing::ValuesIn(damaged_containers()),
                         [](const auto& info) { return info.param.label; });

TEST(ContainerParse, SplitsChunksInOrderKeepingEmptyEntriesAndDuplicates) {
    std::vector<uint8_t> body;
    auto add = [&](const std::string& name, const std::string& data) {
        append_chunk(body, name, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
    };
    add("data/b.bin", std::string("\0\1\2", 3));
    add("data/empty", "");
    // A chunk with an empty name is still an entry.
    add("", "nameless");
    // The repeated name gives a fourth entry: duplicates are neither merged nor dropped.
    add("data/b.bin", "again");
    const std::vector<uint8_t> image = compress_container_body(body);

    std::vector<DataEntry> entries;
    std::string error;
    ASSERT_TRUE(parse_container_image(image.data(), image.size(), entries, error)) << error;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "data/b.bin");
    EXPECT_EQ(text_of(entries[0]), std::string("\0\1\2", 3));
    EXPECT_EQ(entries[1].name, "data/empty");
    EXPECT_EQ(entries[1].size, 0);
    // An empty entry must still carry a data pointer, not null.
    EXPECT_NE(entries[1].data, nullptr);
    EXPECT_EQ(entries[2].name, "");
    EXPECT_EQ(text_of(entries[2]), "nameless");
    EXPECT_EQ(text_of(entries[3]), "again");
    // Parsing marks no entry used.
    for (const DataEntry& entry : entries) EXPECT_FALSE(entry.used);
}

TEST(ContainerParse, AnEmptyBodyHoldsNoEntries) {
    // Even an empty body goes through compression, and the image it gives must parse.
    const std::vector<uint8_t> image = compress_container_body({});
    std::vector<DataEntry> entries;
    std::string error;
    EXPECT_TRUE(parse_container_image(image.data(), image.size(), entries, error)) << error;
    EXPECT_TRUE(entries.empty());
}

}  // namespace
