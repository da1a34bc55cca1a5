// The modulator elements of the music description document.
#include "util/music/modulator_elements.h"

#include <gtest/gtest.h>

#include "midi_test_support.h"
#include "report_capture.h"
#include "test_folder.h"
#include "util/music/modulators/adsr.h"
#include "util/music/modulators/arp.h"
#include "util/music/modulators/lfo.h"
#include "util/music/music_document.h"

namespace {

using namespace midi_bytes;

// Folder handed to the reader. A template's file attribute is joined onto it, so "none.xml" is
// looked for at data/music/none.xml.
const char* const FOLDER = "data/music/";
// Two ranges. The second max, 300, does not fit the uint8_t the modulator keeps, so it is stored
// as 300 & 0xFF (44). The values are note lengths: 1/8t gives 1 × 4 / 8 × 2/3 ≈ 0.3333 beats, and
// 1/4 gives 1 beat.
const char* const TEMPLATE = R"(<unit><template>
    <range><min>0</min><max>63</max><value><numerator>1</numerator><denominator>8t</denominator></value></range>
    <range><min>64</min><max>300</max><value><numerator>1</numerator><denominator>4</denominator></value></range>
</template></unit>)";

// A sine LFO on controller 74 with a period of 1/8, i.e. 1 × 4 / 8 = 0.5 beats. It reads its
// ranges from the template written in SetUp.
const std::string LFO_XML =
    R"(<lfo><wave>sine</wave><tempo><numerator>1</numerator><denominator>8</denominator>
    <controller><cc>74</cc><template file="templates/cutoff.xml"/></controller></tempo></lfo>)";
// Times in seconds become beats at the reading tempo (seconds / 60 × bpm). Sustain is a
// percentage, so 75 becomes 0.75.
const std::string ENVELOPE_XML = R"(<envelope><attack unit="s" slope="linear">0.5</attack>
    <decay unit="s" slope="exp">1</decay><sustain unit="percent">75</sustain>
    <release unit="s" slope="exp_inv">2</release></envelope>)";
// A downward arpeggio over 2 octaves stepping every 1/16, i.e. 4 / 16 = 0.25 beats.
const std::string ARP_XML = R"(<arp><pattern>down</pattern><octaves>2</octaves><numerator>1</numerator>
    <denominator>16</denominator></arp>)";

// The track name goes into the association attribute as it is, without escaping.
std::string element_for(const std::string& track, const std::string& content) {
    return "<modulator association=\"" + track + "\">" + content + "</modulator>";
}

// Each test gets a fresh score with the tracks Bass and Lead, and a folder holding the LFO
// template.
class ModulatorElementsTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        // The base set-up runs first. The template is then written at FOLDER +
        // "templates/cutoff.xml", the path the LFO elements name.
        write_file("data/music/templates/cutoff.xml", TEMPLATE);
    }

    // Reads the elements of a `modulators` element holding `children`.
    void read(const std::string& children, float bpm = 145.0f) {
        TiXmlDocument document;
        // All children are wrapped in one modulators element, because the reader walks that
        // element's modulator children.
        document.Parse(("<modulators>" + children + "</modulators>").c_str());
        // An ASSERT in a void helper only leaves the helper, so a parse error stops the reading
        // but not the test body.
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        // Modulators are attached to the tracks of `score`. `bpm` is what turns seconds into
        // beats.
        read_modulator_elements(*document.FirstChildElement("modulators"), score, bpm, FOLDER);
    }

    // Runs a read that is expected to raise a fatal report and returns only that report's message.
    std::string message_of(const std::string& children) {
        return report_message(capture_report([&] { read(children); }));
    }

    // The pointer from find_track is used unchecked, so only Bass and Lead, the score's tracks,
    // are asked for.
    const std::vector<std::unique_ptr<Modulator>>& modulators_of(const std::string& track) {
        return score.find_track(track)->modulators;
    }

    // Two tracks of one quarter note each: 96 ticks at 96 ticks per beat.
    MidiFile score = parse_midi(file(96, {join({track_name("Bass"), note_on(0, 36), note_off(96, 36)}),
                                          join({track_name("Lead"), note_on(0, 60), note_off(96, 60)})}));
};

TEST_F(ModulatorElementsTest, EachElementBuildsOneModulatorForItsTrack) {
    // Bass gets two elements and Lead one. A track's modulators stay in the order their elements
    // appear.
    read(element_for("Bass", ENVELOPE_XML) + element_for("Lead", LFO_XML) + element_for("Bass", ARP_XML));
    const auto& bass = modulators_of("Bass");
    ASSERT_EQ(bass.size(), 2u);
    const auto* adsr = dynamic_cast<const ADSR*>(bass[0].get());
    ASSERT_NE(adsr, nullptr);
    // 0.5 s / 60 × 145 bpm ≈ 1.2083 beats.
    EXPECT_NEAR(adsr->attack, 0.5f / 60.0f * 145.0f, 1e-6f);  // 1.2083 beats
    EXPECT_NEAR(adsr->attack, 1.2083f, 1e-4f);
    EXPECT_EQ(adsr->attack_slope, ADSR_SLOPE_LINEAR);
    EXPECT_NEAR(adsr->decay, 1.0f / 60.0f * 145.0f, 1e-6f);
    EXPECT_EQ(adsr->decay_slope, ADSR_SLOPE_EXP);
    EXPECT_FLOAT_EQ(adsr->sustain, 0.75f);
    EXPECT_NEAR(adsr->release, 2.0f / 60.0f * 145.0f, 1e-6f);
    EXPECT_EQ(adsr->release_slope, ADSR_SLOPE_EXP_INV);
    // Without an intensity element a modulator keeps intensity 1.
    EXPECT_EQ(adsr->intensity, 1.0f);
    EXPECT_EQ(adsr->cc, -1);  // no controller

    const auto* arp = dynamic_cast<const Arp*>(bass[1].get());
    ASSERT_NE(arp, nullptr);
    EXPECT_EQ(arp->cc, -1);
    EXPECT_EQ(arp->pattern, ARP_PATTERN_DOWN);
    EXPECT_EQ(arp->octaves, 2);
    // 1 × 4 / 16 = 0.25 beats.
    EXPECT_FLOAT_EQ(arp->period, 0.25f);

    const auto& lead = modulators_of("Lead");
    ASSERT_EQ(lead.size(), 1u);
    const auto* lfo = dynamic_cast<const LFO*>(lead[0].get());
    ASSERT_NE(lfo, nullptr);
    EXPECT_EQ(lfo->wave, LFO_WAVE_SINE);
    EXPECT_EQ(lfo->cc, 74);
    EXPECT_FLOAT_EQ(lfo->period, 0.5f);
    // The template, found relative to the document's folder.
    EXPECT_EQ(lfo->ranges.min, (std::vector<uint8_t>{0, 64}));
    // 300 wraps to 44 in a uint8_t.
    EXPECT_EQ(lfo->ranges.max, (std::vector<uint8_t>{63, 300 & 0xFF}));
    ASSERT_EQ(lfo->ranges.value.size(), 2u);
    // The 1/8t range: 4 / 8 × 2/3.
    EXPECT_NEAR(lfo->ranges.value[0], 0.3333f, 1e-4f);
    EXPECT_FLOAT_EQ(lfo->ranges.value[1], 1.0f);
}

// At 120 bpm one second is two beats: the 0.5 s attack becomes 1 beat and the 2 s release becomes
// 4 beats.
TEST_F(ModulatorElementsTest, SecondsBecomeBeatsAtTheScoresTempo) {
    read(element_for("Bass", ENVELOPE_XML), 120.0f);
    const auto* adsr = dynamic_cast<const ADSR*>(modulators_of("Bass").at(0).get());
    ASSERT_NE(adsr, nullptr);
    EXPECT_FLOAT_EQ(adsr->attack, 1.0f);
    EXPECT_FLOAT_EQ(adsr->release, 4.0f);
}

TEST_F(ModulatorElementsTest, LfoWinsOverEnvelopeAndEnvelopeOverArp) {
    // One element holding several kinds builds just one modulator. Bass's envelope+arp gives the
    // envelope, Lead's envelope+LFO gives the LFO, and Lead's separate arp element adds a second
    // modulator.
    read(element_for("Bass", ENVELOPE_XML + ARP_XML) + element_for("Lead", ENVELOPE_XML + LFO_XML) +
         element_for("Lead", ARP_XML));
    ASSERT_EQ(modulators_of("Bass").size(), 1u);
    EXPECT_EQ(modulators_of("Bass")[0]->kind, MODULATOR_KIND_ADSR);
    ASSERT_EQ(modulators_of("Lead").size(), 2u);
    EXPECT_EQ(modulators_of("Lead")[0]->kind, MODULATOR_KIND_LFO);
    EXPECT_EQ(modulators_of("Lead")[1]->kind, MODULATOR_KIND_ARP);
}

TEST_F(ModulatorElementsTest, IntensitySetsTheTracksLastModulator) {
    // Intensity goes to the track's latest modulator at the time it is read. The Bass intensity
    // lands on the arp, not the earlier envelope. Lead's unparsable "strong" lands on its arp.
    read(element_for("Bass", ENVELOPE_XML) +
         element_for("Bass", ARP_XML + R"(<intensity unit="float">0.25</intensity>)") +
         element_for("Lead", ARP_XML) + element_for("Lead", R"(<intensity unit="float">strong</intensity>)"));
    EXPECT_EQ(modulators_of("Bass")[0]->intensity, 1.0f);
    EXPECT_EQ(modulators_of("Bass")[1]->intensity, 0.25f);
    // An element with nothing but an intensity sets the modulator added before; a value that
    // doesn't parse is 0.
    ASSERT_EQ(modulators_of("Lead").size(), 1u);
    EXPECT_EQ(modulators_of("Lead")[0]->intensity, 0.0f);
}

TEST_F(ModulatorElementsTest, NumbersThatDoNotParseKeepTheirDefaults) {
    // Every kind with unreadable numbers: "saw" is a known wave, but "one", "x", "fast", the empty
    // decay, "loud", "many" and "t8" all fail to parse.
    read(element_for("Bass",
                     R"(<lfo><wave>saw</wave><tempo><numerator>one</numerator><denominator>8</denominator>
            <controller><cc>x</cc><template file="templates/cutoff.xml"/></controller></tempo></lfo>)") +
         element_for("Bass", R"(<envelope><attack unit="s" slope="linear">fast</attack>
            <decay unit="s" slope="linear"/><sustain unit="percent">loud</sustain>
            <release unit="s" slope="linear">2</release></envelope>)") +
         element_for("Bass", R"(<arp><pattern>up</pattern><octaves>many</octaves><numerator>1</numerator>
            <denominator>t8</denominator></arp>)"));
    const auto& bass = modulators_of("Bass");
    ASSERT_EQ(bass.size(), 3u);
    // The controller "x" leaves cc at -1. The numerator "one" stays -1, giving a period of -1 × 4
    // / 8.
    EXPECT_EQ(bass[0]->cc, -1);
    EXPECT_FLOAT_EQ(bass[0]->period, -0.5f);  // -1 x 4 / 8
    const auto* adsr = dynamic_cast<const ADSR*>(bass[1].get());
    ASSERT_NE(adsr, nullptr);
    // Attack and decay fall back to 1 second each, then convert at 145 bpm like a read value.
    EXPECT_FLOAT_EQ(adsr->attack, 1.0f / 60.0f * 145.0f);
    EXPECT_FLOAT_EQ(adsr->decay, 1.0f / 60.0f * 145.0f);
    // "loud" leaves sustain at 0.01.
    EXPECT_FLOAT_EQ(adsr->sustain, 0.01f);
    const auto* arp = dynamic_cast<const Arp*>(bass[2].get());
    ASSERT_NE(arp, nullptr);
    // "many" leaves octaves at -1. "t8" yields no denominator, so the denominator stays -1 and the
    // period is 1 × 4 / -1.
    EXPECT_EQ(arp->octaves, -1);
    EXPECT_FLOAT_EQ(arp->period, -4.0f);  // 1 x 4 / -1
}

// `label` names the generated test. `children` is what goes inside the modulators element.
// `message` is the exact text the fatal report must carry.
struct BadElement {
    const char* label;
    std::string children;
    const char* message;
};

// Mixing the fixture in gives every bad case its own score and template folder.
class BadModulatorElementTest : public ModulatorElementsTest,
                                public ::testing::WithParamInterface<BadElement> {};

// Each case must raise a fatal report, and its message must equal the expected text character for
// character.
TEST_P(BadModulatorElementTest, IsReportedWithItsMessage) {
    EXPECT_EQ(message_of(GetParam().children), GetParam().message);
}

// Wave and tempo content are passed raw, so a case can drop or replace either one.
std::string lfo_with(const std::string& wave, const std::string& tempo) {
    return element_for("Bass", "<lfo>" + wave + "<tempo>" + tempo + "</tempo></lfo>");
}
const std::string WAVE = "<wave>sine</wave>";
// Note length 1/8. Numerator and denominator are siblings inside the tempo or arp element.
const std::string NUMBERS = "<numerator>1</numerator><denominator>8</denominator>";

// An empty string drops that phase. The phases always appear in attack, decay, sustain, release
// order.
std::string envelope_with(const std::string& attack, const std::string& decay, const std::string& sustain,
                          const std::string& release) {
    return element_for("Bass", "<envelope>" + attack + decay + sustain + release + "</envelope>");
}
// Valid phases. Each case replaces just one of them, so the report can only come from that one.
const std::string ATTACK = R"(<attack unit="s" slope="linear">1</attack>)";
const std::string DECAY = R"(<decay unit="s" slope="linear">1</decay>)";
const std::string SUSTAIN = R"(<sustain unit="percent">50</sustain>)";
const std::string RELEASE = R"(<release unit="s" slope="linear">1</release>)";

std::string arp_with(const std::string& content) { return element_for("Bass", "<arp>" + content + "</arp>"); }

// LFO cases, each missing or breaking one part while the rest is valid. An empty wave is reported
// with an empty name. A template file that cannot be opened is reported with the full path built
// from FOLDER.
INSTANTIATE_TEST_SUITE_P(
    Lfo, BadModulatorElementTest,
    ::testing::Values(
        BadElement{"no_wave", lfo_with("", NUMBERS), "lfo_element->FirstChildElement( \"wave\" ) is NULL"},
        BadElement{"unknown_wave", lfo_with("<wave>square</wave>", NUMBERS),
                   "Unrecognized LFO wave type: square"},
        BadElement{"empty_wave", lfo_with("<wave/>", NUMBERS), "Unrecognized LFO wave type: "},
        BadElement{"no_tempo", element_for("Bass", "<lfo>" + WAVE + "</lfo>"), "tempo_element is NULL"},
        BadElement{"no_numerator", lfo_with(WAVE, "<denominator>8</denominator>"),
                   "tempo_element->FirstChildElement( \"numerator\" ) is NULL"},
        BadElement{"no_denominator", lfo_with(WAVE, "<numerator>1</numerator>"),
                   "tempo_element->FirstChildElement( \"denominator\" ) is NULL"},
        BadElement{"no_controller", lfo_with(WAVE, NUMBERS),
                   "tempo_element->FirstChildElement( \"controller\" ) is NULL"},
        BadElement{
            "no_cc",
            lfo_with(WAVE, NUMBERS + "<controller><template file=\"templates/cutoff.xml\"/></controller>"),
            "tempo_element->FirstChildElement( \"controller\" )->FirstChildElement( \"cc\" ) is NULL"},
        BadElement{
            "no_template", lfo_with(WAVE, NUMBERS + "<controller><cc>1</cc></controller>"),
            "tempo_element->FirstChildElement( \"controller\" )->FirstChildElement( \"template\" ) is NULL"},
        BadElement{"template_without_file",
                   lfo_with(WAVE, NUMBERS + "<controller><cc>1</cc><template/></controller>"),
                   "Element template has no file attribute"},
        BadElement{
            "missing_template_document",
            lfo_with(WAVE, NUMBERS + "<controller><cc>1</cc><template file=\"none.xml\"/></controller>"),
            "Could not load data/music/none.xml. Error='Failed to open file'. Exiting.\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// Envelope cases. Only "s" is accepted for time phases and only "percent" for sustain. Only the
// three slope names are accepted. A missing unit or slope attribute is reported by element name.
INSTANTIATE_TEST_SUITE_P(
    Envelope, BadModulatorElementTest,
    ::testing::Values(
        BadElement{"no_attack", envelope_with("", DECAY, SUSTAIN, RELEASE),
                   "env_element->FirstChildElement( \"attack\" ) is NULL"},
        BadElement{"no_decay", envelope_with(ATTACK, "", SUSTAIN, RELEASE),
                   "env_element->FirstChildElement( \"decay\" ) is NULL"},
        BadElement{"no_sustain", envelope_with(ATTACK, DECAY, "", RELEASE),
                   "env_element->FirstChildElement( \"sustain\" ) is NULL"},
        BadElement{"no_release", envelope_with(ATTACK, DECAY, SUSTAIN, ""),
                   "env_element->FirstChildElement( \"release\" ) is NULL"},
        // All four are looked for before any of them is read.
        BadElement{"no_release_after_a_bad_attack",
                   envelope_with(R"(<attack unit="ms" slope="linear">1</attack>)", DECAY, SUSTAIN, ""),
                   "env_element->FirstChildElement( \"release\" ) is NULL"},
        BadElement{"attack_in_milliseconds",
                   envelope_with(R"(<attack unit="ms" slope="linear">1</attack>)", DECAY, SUSTAIN, RELEASE),
                   "Unrecognized unit type: ms"},
        BadElement{"sustain_in_seconds",
                   envelope_with(ATTACK, DECAY, R"(<sustain unit="s">1</sustain>)", RELEASE),
                   "Unrecognized unit type: s"},
        BadElement{"cubic_decay",
                   envelope_with(ATTACK, R"(<decay unit="s" slope="cubic">1</decay>)", SUSTAIN, RELEASE),
                   "Unrecognized slope type: cubic"},
        BadElement{"release_without_unit",
                   envelope_with(ATTACK, DECAY, SUSTAIN, R"(<release slope="exp">1</release>)"),
                   "Element release has no unit attribute"},
        BadElement{"attack_without_slope",
                   envelope_with(R"(<attack unit="s">1</attack>)", DECAY, SUSTAIN, RELEASE),
                   "Element attack has no slope attribute"},
        BadElement{"sustain_without_unit", envelope_with(ATTACK, DECAY, "<sustain>50</sustain>", RELEASE),
                   "Element sustain has no unit attribute"}),
    [](const auto& info) { return std::string(info.param.label); });

// Arp, intensity and track cases. An intensity on Lead with no modulator yet added there is
// reported. So are a modulator element without an association and a track name the score lacks.
INSTANTIATE_TEST_SUITE_P(
    ArpIntensityAndTrack, BadModulatorElementTest,
    ::testing::Values(
        BadElement{"no_pattern", arp_with("<octaves>1</octaves>" + NUMBERS),
                   "arp_element->FirstChildElement( \"pattern\" ) is NULL"},
        BadElement{"unknown_pattern", arp_with("<pattern>random</pattern><octaves>1</octaves>" + NUMBERS),
                   "Unrecognized arp pattern: random"},
        BadElement{"no_octaves", arp_with("<pattern>up</pattern>" + NUMBERS),
                   "arp_element->FirstChildElement( \"octaves\" ) is NULL"},
        BadElement{"no_arp_numerator",
                   arp_with("<pattern>up</pattern><octaves>1</octaves><denominator>8</denominator>"),
                   "arp_element->FirstChildElement( \"numerator\" ) is NULL"},
        BadElement{"no_arp_denominator",
                   arp_with("<pattern>up</pattern><octaves>1</octaves><numerator>1</numerator>"),
                   "arp_element->FirstChildElement( \"denominator\" ) is NULL"},
        BadElement{"intensity_in_decibels",
                   element_for("Bass", ARP_XML + R"(<intensity unit="dB">3</intensity>)"),
                   "Unexpected intensity unit: dB"},
        BadElement{"intensity_without_unit", element_for("Bass", ARP_XML + "<intensity>3</intensity>"),
                   "Element intensity has no unit attribute"},
        BadElement{"intensity_without_modulator",
                   element_for("Lead", R"(<intensity unit="float">1</intensity>)"),
                   "Intensity given for track Lead, which has no modulator"},
        BadElement{"no_association", "<modulator>" + ARP_XML + "</modulator>",
                   "Element modulator has no association attribute"},
        BadElement{"unknown_track", element_for("Keys", ARP_XML),
                   "Could not find track Keys to attach a modulator to"}),
    [](const auto& info) { return std::string(info.param.label); });

// `value` is empty when no integer can be read. `triplet` tells whether a t or T follows the
// number.
struct DenominatorText {
    const char* text;
    std::optional<int> value;
    bool triplet;
};

TEST(DenominatorText, ReadsAnIntegerAndATripletMark) {
    // Leading and inner spaces are skipped. Anything after the number and the mark is ignored.
    // Prefixes set the base, so "0x10" is 16 and "010" is 8. Text that doesn't start with a number
    // gives no value, and so does a number too large for an int.
    const DenominatorText cases[] = {{"8", 8, false},           {"8t", 8, true},
                                     {"8T", 8, true},           {" 8 t", 8, true},
                                     {"8tx", 8, true},          {"8x", 8, false},
                                     {"8 ", 8, false},          {"0", 0, false},
                                     {"0x10", 16, false},       {"010t", 8, true},
                                     {"-4", -4, false},         {"t8", std::nullopt, false},
                                     {"", std::nullopt, false}, {"99999999999", std::nullopt, false}};
    for (const DenominatorText& c : cases) {
        const NoteDenominator denominator = parse_denominator(c.text);
        EXPECT_EQ(denominator.value, c.value) << "'" << c.text << "'";
        EXPECT_EQ(denominator.triplet, c.triplet) << "'" << c.text << "'";
    }
}

TEST(DocumentFolder, IsThePathUpToItsLastSlash) {
    // Everything up to and including the last slash is kept. A name without a slash has an empty
    // folder.
    EXPECT_EQ(document_folder("data/common/music/ss12.xml"), "data/common/music/");
    EXPECT_EQ(document_folder("ss12.xml"), "");
    EXPECT_EQ(document_folder("data/"), "data/");
}

}  // namespace
