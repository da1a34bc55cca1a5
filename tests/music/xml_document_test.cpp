// Where XML documents come from: COLLADA documents from disk, every other one through the
// datafile.
#include "util/xml/xml_document.h"

#include <gtest/gtest.h>

#include "test_folder.h"
#include "util/data/container_image.h"
#include "util/data/data.h"

namespace {

// Returns "" when parsing left no root element, so a failed load compares unequal to any expected
// name.
std::string root_name(const TiXmlDocument& document) {
    const TiXmlElement* root = document.RootElement();
    return root ? root->Value() : "";
}

class XmlDocumentTest : public TestFolder {
protected:
    // Puts `files` (name, text) in a container and reads it in read mode.
    void read_container(const std::vector<std::pair<std::string, std::string>>& files) {
        // Each file becomes a chunk of name, bytes and length, and the compressed image is written
        // as data.trv.
        std::vector<uint8_t> body;
        for (const auto& [name, text] : files)
            append_chunk(body, name, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
        const std::vector<uint8_t> image = compress_container_body(body);
        write_file("data.trv", std::string(image.begin(), image.end()));
        // The mode is set before the image is read, so later loads go through the container.
        set_datafile_mode(DATAFILE_MODE_READ);
        read_datafile("data.trv");
    }
};

TEST_F(XmlDocumentTest, LoadsLooseFilesOutsideReadMode) {
    write_file("data/music/song.xml", "<modulators/>");
    TiXmlDocument document;
    ASSERT_TRUE(load_xml_document(document, "data/music/song.xml"));
    EXPECT_EQ(root_name(document), "modulators");
}

// The same paths hold different roots on disk and in the container, so the root name shows which
// source was read. ".DAE" in capitals still goes to disk.
TEST_F(XmlDocumentTest, ReadModeTakesDocumentsFromTheContainerButColladaFromDisk) {
    write_file("data/music/song.xml", "<on_disk/>");
    write_file("data/scenes/room.DAE", "<COLLADA/>");
    read_container({{"data/music/song.xml", "<stored/>"}, {"data/scenes/room.DAE", "<stored/>"}});

    TiXmlDocument stored;
    ASSERT_TRUE(load_xml_document(stored, "data/music/song.xml"));
    EXPECT_EQ(root_name(stored), "stored");
    TiXmlDocument collada;
    ASSERT_TRUE(load_xml_document(collada, "data/scenes/room.DAE"));
    EXPECT_EQ(root_name(collada), "COLLADA");
}

// The file exists on disk but not in the container, and in read mode that still fails with the
// parser's open error.
TEST_F(XmlDocumentTest, ReadModeDoesNotFallBackToDisk) {
    write_file("data/music/other.xml", "<on_disk/>");
    read_container({{"data/music/song.xml", "<stored/>"}});
    TiXmlDocument document;
    EXPECT_FALSE(load_xml_document(document, "data/music/other.xml"));
    EXPECT_STREQ(document.ErrorDesc(), "Failed to open file");
}

// The parser recurses once per level: every document, stored or on disk, COLLADA or not, is
// refused past a thousand levels before it is parsed, however deep it goes.
TEST_F(XmlDocumentTest, EveryDocumentTakesAThousandLevelsAndRefusesMore) {
    // Builds `depth` opening tags and then their closing tags, so every level holds exactly one
    // child.
    const auto nested = [](size_t depth) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += "<unit>";
        for (size_t i = 0; i < depth; ++i) text += "</unit>";
        return text;
    };
    const struct {
        size_t depth;
        bool loads;
    } cases[] = {{1000, true}, {1001, false}, {200000, false}};
    for (const auto& c : cases) {
        write_file("data/scenes/deep.dae", nested(c.depth));
        write_file("data/music/loose.xml", nested(c.depth));
        for (const char* path : {"data/scenes/deep.dae", "data/music/loose.xml"}) {
            SCOPED_TRACE(std::string(path) + " " + std::to_string(c.depth));
            TiXmlDocument document;
            // Left empty when the load succeeds.
            std::string why;
            EXPECT_EQ(load_xml_document(document, path, &why), c.loads);
            EXPECT_EQ(why, c.loads ? "" : "Elements nested deeper than 1000 levels");
        }
    }
    // A too-deep document stored in the container is refused the same way.
    read_container({{"data/music/stored.xml", nested(200000)}});
    TiXmlDocument stored;
    std::string why;
    EXPECT_FALSE(load_xml_document(stored, "data/music/stored.xml", &why));
    EXPECT_EQ(why, "Elements nested deeper than 1000 levels");
}

TEST_F(XmlDocumentTest, FailuresLeaveTheParsersComplaint) {
    TiXmlDocument missing;
    EXPECT_FALSE(load_xml_document(missing, "data/none.xml"));
    EXPECT_STREQ(missing.ErrorDesc(), "Failed to open file");
    TiXmlDocument missing_collada;
    EXPECT_FALSE(load_xml_document(missing_collada, "data/none.dae"));
    EXPECT_STREQ(missing_collada.ErrorDesc(), "Failed to open file");

    // The tags are mismatched, so the parse fails and `why` receives the parser's own description.
    write_file("data/broken.xml", "<a><b></a>");
    TiXmlDocument broken;
    std::string why;
    EXPECT_FALSE(load_xml_document(broken, "data/broken.xml", &why));
    EXPECT_TRUE(broken.Error());
    EXPECT_STRNE(broken.ErrorDesc(), "");
    EXPECT_EQ(why, broken.ErrorDesc());
}

}  // namespace
