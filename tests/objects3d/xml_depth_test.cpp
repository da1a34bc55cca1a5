// The nesting depth of XML text, found without parsing it, and the COLLADA reader's limit on it.
#include "util/xml/xml_depth.h"

#include <gtest/gtest.h>

#include "collada_documents.h"
#include "collada_test_support.h"
#include "report_capture.h"

namespace {

std::string nodes(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<node>";
    for (size_t i = 0; i < depth; ++i) text += "</node>";
    return text;
}

TEST(XmlNestingDepth, CountsElementsOnlyNotTheOtherConstructs) {
    struct Case {
        const char* text;
        size_t depth;
    };
    const Case cases[] = {
        {"", 0},
        {"<a/>", 1},
        {"<?xml version=\"1.0\"?><a><b/><c><d></d></c></a>", 3},
        {"<a><b></b><b></b><b></b></a>", 2},
        {"<a><!-- <b><c><d> --></a>", 1},
        {"<a><![CDATA[<b><c>]]></a>", 1},
        {"<!DOCTYPE a><a><?pi <b> ?></a>", 1},
        {"<a x=\"1 > 0\" y='/>'><b/></a>", 2},
        {"<a><b><c", 2},         // an unclosed tag does not count
        {"</a></a><a></a>", 1},  // stray end tags do not go below zero
    };
    for (const Case& c : cases) EXPECT_EQ(xml_nesting_depth(c.text), c.depth) << c.text;
}

TEST(XmlNestingDepth, TheReaderTakesAThousandLevelsAndRefusesMore) {
    // COLLADA, library_visual_scenes and visual_scene are the first three levels.
    ColladaFiles files;
    EXPECT_EQ(files.read(collada_document("", nodes(997))).nodes.size(), 998u);
    const FatalReport report = capture_report([&] { files.read(collada_document("", nodes(998))); });
    EXPECT_EQ(report_message(report), "Could not load " + files.folder.path("scene.dae") +
                                          ". Error='Elements nested deeper than 1000 levels'. Exiting.\n");
}

}  // namespace

namespace {

// A document ending inside a multi-byte character (as one the fuzz harness found, which made the
// parser's own file loading read past its buffer): read from our padded copy of the text and
// refused like any other broken document.
TEST(XmlText, ADocumentEndingInsideACharacterIsRefused) {
    ColladaFiles files;
    const std::string cut =
        collada_document("", "<node id=\"n\"><translate>1 2 3</translate><ro\xd4\xd4tate>0") + "\xd4";
    const FatalReport report =
        capture_report([&] { files.read(cut.substr(0, cut.find("<ro") + 12) + "\xd4"); });
    EXPECT_NE(report_message(report).find("Could not load " + files.folder.path("scene.dae")),
              std::string::npos)
        << report_message(report);
}

}  // namespace
