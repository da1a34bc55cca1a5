// The controller template document.
#include "util/music/controller_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report_capture.h"
#include "test_folder.h"
#include "util/music/modulators/modulator.h"

namespace {

// Every document is written to this path inside the test folder, and the read errors below quote
// it back, so changing it means changing their expected messages too.
const char* const PATH = "data/music/t.xml";

// Joins its pieces with no separators, so passing an empty string leaves that child out; the
// bad-template cases drop one element at a time this way.
std::string range(const std::string& min, const std::string& max, const std::string& value) {
    return "<range>" + min + max + value + "</range>";
}
std::string value(const std::string& numerator, const std::string& denominator) {
    return "<value>" + numerator + denominator + "</value>";
}
const std::string MIN = "<min>1</min>";
const std::string MAX = "<max>2</max>";
const std::string VALUE = value("<numerator>1</numerator>", "<denominator>4</denominator>");
// A well-formed range, min 1, max 2 and a value of 1/4, used wherever a case needs one valid range
// or valid siblings around the broken part.
const std::string GOOD_RANGE = range(MIN, MAX, VALUE);

// Wraps the ranges in the unit and template elements the reader looks up in turn.
std::string template_of(const std::string& ranges) {
    return "<unit><template>" + ranges + "</template></unit>";
}

class ControllerTemplateTest : public TestFolder {
protected:
    // Writes the document afresh and parses it into the fixture's modulator, so each call appends
    // to whatever ranges the modulator already holds.
    void read(const std::string& document) {
        write_file(PATH, document);
        read_controller_template(PATH, modulator);
    }
    Modulator modulator;
};

TEST_F(ControllerTemplateTest, AppendsEveryRangeInOrder) {
    modulator.add_range(9, 9, 1, 1, false);  // ranges already there stay
    // The unrelated <other/> element between ranges is passed over, and the fourth range's zero
    // denominator is accepted rather than reported.
    read(template_of(range("<min>0</min>", "<max>63</max>",
                           value("<numerator>1</numerator>", "<denominator>8t</denominator>")) +
                     "<other/>" +
                     range("<min>0x40</min>", "<max>511</max>",
                           value("<numerator>3</numerator>", "<denominator>16</denominator>")) +
                     range("<min>-1</min>", "<max>127</max>",
                           value("<numerator>1</numerator>", "<denominator>0</denominator>"))));
    // Min 0x40 is read as hexadecimal 64, and -1 keeps its low 8 bits, 255.
    EXPECT_EQ(modulator.ranges.min, (std::vector<uint8_t>{9, 0, 64, 255}));  // the low 8 bits
    // 511 is 0x1FF, whose low 8 bits give 255.
    EXPECT_EQ(modulator.ranges.max, (std::vector<uint8_t>{9, 63, 255, 127}));
    ASSERT_EQ(modulator.ranges.value.size(), 4u);
    // The value is four times the fraction: 3/16 gives 0.75 below, and 1/8t here gives a third.
    EXPECT_NEAR(modulator.ranges.value[1], 0.3333f, 1e-4f);
    EXPECT_FLOAT_EQ(modulator.ranges.value[2], 0.75f);
    // A zero denominator yields 0 rather than an infinity.
    EXPECT_EQ(modulator.ranges.value[3], 0.0f);
}

// One malformed document: label names the generated test, and message is the report text expected
// word for word.
struct BadTemplate {
    const char* label;
    std::string document;
    const char* message;
};

class BadTemplateTest : public ControllerTemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplateTest, IsReportedWithItsMessage) {
    // capture_report turns the fatal report into a value instead of ending the run, so the exact
    // message can be compared.
    const FatalReport report = capture_report([this] { read(GetParam().document); });
    EXPECT_EQ(report_message(report), GetParam().message);
}

// Missing elements are reported by the lookup expression that came back null, one element deeper
// per case; unreadable numbers name the field, its text, the 1-based range index and the path, as
// the second range's bad numerator shows with range 2. A good first range does not stop the second
// from being checked, and an empty <max/> is quoted as ''.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadTemplateTest,
    ::testing::Values(
        BadTemplate{"no_unit", "<template>" + GOOD_RANGE + "</template>", "element is NULL"},
        BadTemplate{"no_template", "<unit>" + GOOD_RANGE + "</unit>",
                    "element->FirstChildElement( \"template\" ) is NULL"},
        BadTemplate{"no_range", template_of(""),
                    "element->FirstChildElement( \"template\" )->FirstChildElement( \"range\" ) is NULL"},
        BadTemplate{"no_min", template_of(range("", MAX, VALUE)),
                    "cur_el->FirstChildElement( \"min\" ) is NULL"},
        BadTemplate{"no_max", template_of(range(MIN, "", VALUE)),
                    "cur_el->FirstChildElement( \"max\" ) is NULL"},
        BadTemplate{"no_value", template_of(range(MIN, MAX, "")),
                    "cur_el->FirstChildElement( \"value\" ) is NULL"},
        BadTemplate{"no_numerator", template_of(range(MIN, MAX, value("", "<denominator>4</denominator>"))),
                    "cur_el->FirstChildElement( \"value\" )->FirstChildElement( \"numerator\" ) is NULL"},
        BadTemplate{"no_denominator", template_of(range(MIN, MAX, value("<numerator>1</numerator>", ""))),
                    "cur_el->FirstChildElement( \"value\" )->FirstChildElement( \"denominator\" ) is NULL"},
        BadTemplate{"second_range_without_max", template_of(GOOD_RANGE + range(MIN, "", VALUE)),
                    "cur_el->FirstChildElement( \"max\" ) is NULL"},
        BadTemplate{"min_not_a_number", template_of(range("<min>low</min>", MAX, VALUE)),
                    "Could not read min 'low' of range 1 in data/music/t.xml"},
        BadTemplate{"empty_max", template_of(range(MIN, "<max/>", VALUE)),
                    "Could not read max '' of range 1 in data/music/t.xml"},
        BadTemplate{
            "numerator_not_a_number",
            template_of(GOOD_RANGE +
                        range(MIN, MAX, value("<numerator>x</numerator>", "<denominator>4</denominator>"))),
            "Could not read numerator 'x' of range 2 in data/music/t.xml"},
        BadTemplate{
            "denominator_not_a_number",
            template_of(range(MIN, MAX, value("<numerator>1</numerator>", "<denominator>t</denominator>"))),
            "Could not read denominator 't' of range 1 in data/music/t.xml"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ControllerTemplateTest, UnreadableDocumentIsReportedWithTheParsersComplaint) {
    // Opening a path that does not exist reports the parser's own 'Failed to open file' reason.
    EXPECT_EQ(report_message(capture_report([] {
                  Modulator m;
                  read_controller_template("data/none.xml", m);
              })),
              "Could not load data/none.xml. Error='Failed to open file'. Exiting.\n");
    // An unclosed element fails to parse; the report comes from the shared music document loader,
    // and only the message frame is fixed because the parser's error text sits between the quotes.
    const FatalReport report = capture_report([this] { read("<unit><template></unit>"); });
    EXPECT_TRUE(reported_from(report, "src\\util\\music\\music_document.cpp")) << report.caption;
    EXPECT_THAT(report_message(report),
                ::testing::MatchesRegex("Could not load data/music/t\\.xml\\. Error='.+'\\. Exiting\\.\n"));
}

}  // namespace
