// The music description and controller template documents, read element by element the way the
// show reads them, so that a missing element, a unit or keyword it doesn't know, or a modulator
// on a track the score lacks shows up here rather than as a fatal report at start-up.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "composition.h"
#include "description_writer.h"
#include "tiny_xml.h"

namespace {

using Problems = std::vector<std::string>;

// Names of the score's tracks that hold notes: the only ones the show keeps.
std::set<std::string> kept_tracks() {
    // These names are the only allowed association values, so a modulator on a track with no notes
    // counts as a problem.
    std::set<std::string> names;
    for (const Track& track : compose_score().tracks)
        if (!track.notes.empty()) names.insert(track.name);
    return names;
}

// Collects problems as text. Every check accepts null and then does nothing, so a missing element
// is reported once and the checks beneath it are skipped.
class Checker {
public:
    Problems problems;

    // A null parent gives null and no problem, because the parent's absence was already reported.
    const XmlElement* need(const XmlElement* parent, const std::string& name) {
        const XmlElement* found = parent ? parent->child(name) : nullptr;
        if (parent && !found) problems.push_back("<" + parent->name + "> has no <" + name + ">");
        return found;
    }
    // An empty `allowed` set accepts any value as long as the attribute is there.
    void need_attribute(const XmlElement* element, const std::string& name,
                        const std::set<std::string>& allowed) {
        if (!element) return;
        const auto attribute = element->attributes.find(name);
        if (attribute == element->attributes.end())
            problems.push_back("<" + element->name + "> has no " + name);
        else if (!allowed.empty() && !allowed.count(attribute->second))
            problems.push_back("<" + element->name + "> " + name + "=\"" + attribute->second + "\"");
    }
    // regex_match must cover the whole text, so "12a" fails INTEGER.
    void need_text(const XmlElement* element, const std::regex& form) {
        if (element && !std::regex_match(element->text, form))
            problems.push_back("<" + element->name + "> holds \"" + element->text + "\"");
    }
    void need_one_of(const XmlElement* element, const std::set<std::string>& allowed) {
        if (element && !allowed.count(element->text))
            problems.push_back("<" + element->name + "> holds \"" + element->text + "\"");
    }
    // A note length: "%i" over "%i" with an optional triplet mark; returns whether it is a triplet.
    bool note_length(const XmlElement* parent) {
        // The numerator must be a positive whole number with no leading zero.
        need_text(need(parent, "numerator"), std::regex("[1-9][0-9]*"));
        const XmlElement* denominator = need(parent, "denominator");
        need_text(denominator, std::regex("[1-9][0-9]*[tT]?"));
        // "8t" or "8T" is a triplet and "8" is not. The empty test keeps back() off an empty text.
        return denominator && !denominator->text.empty() && std::tolower(denominator->text.back()) == 't';
    }
};

// An optional minus sign and digits only, such as "-3" or "64".
const std::regex INTEGER("-?[0-9]+");
// Decimals need digits on both sides of the point, so ".5" and "1e3" are refused.
const std::regex NUMBER("-?[0-9]+(\\.[0-9]+)?");

// problems lists what failed; kinds and has_triplet show which features the document used.
struct DescriptionSummary {
    Problems problems;
    std::set<std::string> kinds;
    bool has_triplet = false;
};

// Checks that the root names the expected stream and score files, then checks each child as a
// modulator on a kept track.
DescriptionSummary check_description(const std::string& document, const std::set<std::string>& tracks) {
    DescriptionSummary summary;
    Checker check;
    const XmlElement root = parse_xml(document);
    if (root.name != "modulators") check.problems.push_back("root is <" + root.name + ">");
    check.need_attribute(&root, "stream_filename", {MUSIC_STREAM_FILE});
    check.need_attribute(&root, "mididata_filename", {MUSIC_SCORE_FILE});
    // Only the first of lfo, envelope or arp found, in that order, is checked; any others in the
    // same element are ignored.
    for (const XmlElement& modulator : root.children) {
        check.need_attribute(&modulator, "association", tracks);
        if (const XmlElement* lfo = modulator.child("lfo")) {
            summary.kinds.insert("lfo");
            check.need_one_of(check.need(lfo, "wave"), {"sine", "saw"});
            const XmlElement* tempo = check.need(lfo, "tempo");
            // |= keeps a triplet found in any earlier modulator.
            summary.has_triplet |= check.note_length(tempo);
            const XmlElement* controller = check.need(tempo, "controller");
            check.need_text(check.need(controller, "cc"), INTEGER);
            check.need_attribute(check.need(controller, "template"), "file", {MUSIC_LFO_TEMPLATE_FILE});
        } else if (const XmlElement* envelope = modulator.child("envelope")) {
            summary.kinds.insert("envelope");
            // The three timed stages share their rules: seconds, one of three slopes, and a
            // decimal value.
            for (const char* stage : {"attack", "decay", "release"}) {
                const XmlElement* element = check.need(envelope, stage);
                check.need_attribute(element, "unit", {"s"});
                check.need_attribute(element, "slope", {"linear", "exp", "exp_inv"});
                check.need_text(element, NUMBER);
            }
            // Sustain is a level in percent, with no slope.
            const XmlElement* sustain = check.need(envelope, "sustain");
            check.need_attribute(sustain, "unit", {"percent"});
            check.need_text(sustain, NUMBER);
        } else if (const XmlElement* arp = modulator.child("arp")) {
            summary.kinds.insert("arp");
            check.need_one_of(check.need(arp, "pattern"), {"updown", "up", "down"});
            check.need_text(check.need(arp, "octaves"), INTEGER);
            summary.has_triplet |= check.note_length(arp);
        } else {
            check.problems.push_back("<" + modulator.name + "> describes no modulator");
        }
        // Intensity is optional and checked only when present.
        if (const XmlElement* intensity = modulator.child("intensity")) {
            check.need_attribute(intensity, "unit", {"float"});
            check.need_text(intensity, NUMBER);
        }
    }
    summary.problems = check.problems;
    return summary;
}

// Needs a unit root holding a template with at least one range. Every child of the template is
// then checked as a range, whatever its name.
Problems check_template(const std::string& document) {
    Checker check;
    const XmlElement root = parse_xml(document);
    if (root.name != "unit") check.problems.push_back("root is <" + root.name + ">");
    const XmlElement* ranges = check.need(&root, "template");
    check.need(ranges, "range");
    // With no template an empty list is looped over, so no range checks run.
    for (const XmlElement& range : ranges ? ranges->children : std::vector<XmlElement>{}) {
        check.need_text(check.need(&range, "min"), INTEGER);
        check.need_text(check.need(&range, "max"), INTEGER);
        check.note_length(check.need(&range, "value"));
    }
    return check.problems;
}

TEST(DescriptionTest, NamesTheStreamAndScoreAndAttachesEveryKindOfModulator) {
    const DescriptionSummary summary = check_description(write_music_description(), kept_tracks());
    EXPECT_EQ(summary.problems, Problems{});
    EXPECT_EQ(summary.kinds, (std::set<std::string>{"lfo", "envelope", "arp"}));
    EXPECT_TRUE(summary.has_triplet);
}

// The ranges must tile 0 to 127 with no gap or overlap. For example, 0–63 and 64–127 move next to
// 64 and then to 128.
TEST(DescriptionTest, TemplateHasRangesCoveringEveryControllerValue) {
    EXPECT_EQ(check_template(write_lfo_template()), Problems{});
    int next = 0;
    for (const TemplateRange& range : lfo_template_ranges()) {
        EXPECT_EQ(range.min, next);
        EXPECT_GE(range.max, range.min);
        next = range.max + 1;
    }
    EXPECT_EQ(next, 128);
}

// The checks above must catch what the show would stop on: each of these edits breaks the
// generated document in one way.
TEST(DescriptionTest, CheckCatchesDocumentsTheShowWouldRefuse) {
    // Each edit replaces the first occurrence of its text in a good document, so each broken
    // document fails in exactly one way.
    const std::string good = write_music_description();
    const std::pair<std::string, std::string> edits[] = {
        {"<wave>sine</wave>", "<wave>square</wave>"},
        {"<wave>sine</wave>", ""},
        {"unit=\"s\"", "unit=\"ms\""},
        {"slope=\"exp\"", "slope=\"log\""},
        {"unit=\"percent\"", "unit=\"float\""},
        {"<pattern>updown</pattern>", "<pattern>random</pattern>"},
        {"<denominator>8t</denominator>", "<denominator>t8</denominator>"},
        {"association=\"Lead\"", "association=\"Melody\""},
        {"stream_filename=\"ss12.mp3\"", "stream_filename=\"ss12.ogg\""},
        {"<template file=\"lfo_template.xml\"/>", ""},
        {"unit=\"float\"", "unit=\"percent\""},
    };
    for (const auto& [from, to] : edits) {
        const size_t at = good.find(from);
        // An edit whose text is no longer in the generated document fails here, rather than
        // passing because nothing was changed.
        ASSERT_NE(at, std::string::npos) << from;
        std::string broken = good;
        broken.replace(at, from.size(), to);
        EXPECT_FALSE(check_description(broken, kept_tracks()).problems.empty()) << from << " -> " << to;
    }
    // An element left unclosed is a parse error, thrown before any check runs.
    EXPECT_THROW(parse_xml("<modulators><lfo></modulators>"), std::runtime_error);
}

}  // namespace
