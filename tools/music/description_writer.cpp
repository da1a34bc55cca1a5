/*
 * Builds two XML documents as strings. The first lists modulators, each an LFO, envelope or
 * arpeggiator tied to a track with an optional intensity. The second is an LFO template that maps
 * controller ranges to note lengths. Small helpers nest elements by depth, four spaces per level,
 * and insert values as they are. The modulator list names the stream and score files in its root
 * element.
 */
#include "description_writer.h"

#include <cstdio>

#include "melodica.h"
#include "score.h"
#include "track_names.h"

namespace {

// %g keeps six significant digits and drops trailing zeros: 0.6f, widened to double, prints as
// 0.6, and 100.0f prints as 100.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string indentation(int depth) { return std::string(4 * size_t(depth), ' '); }

// Writes a one-line element. Attributes must begin with a space, as every caller's string does.
std::string element(int depth, const std::string& name, const std::string& text,
                    const std::string& attributes = "") {
    return indentation(depth) + "<" + name + attributes + ">" + text + "</" + name + ">\n";
}

// An element holding other elements: `body` is already indented one level deeper.
std::string block(int depth, const std::string& name, const std::string& body,
                  const std::string& attributes = "") {
    return indentation(depth) + "<" + name + attributes + ">\n" + body + indentation(depth) + "</" + name +
           ">\n";
}

// A period like {1, "8t"} becomes <numerator>1</numerator> followed by
// <denominator>8t</denominator>; the denominator goes in as text.
std::string note_length(int depth, NoteLength length) {
    return element(depth, "numerator", std::to_string(length.numerator)) +
           element(depth, "denominator", length.denominator);
}

std::string stage(int depth, const char* name, EnvelopeStage stage) {
    return element(depth, name, number(stage.seconds),
                   std::string(" unit=\"s\" slope=\"") + stage.slope + "\"");
}

// The modulator's own element, two levels in.
std::string modulator_element(const LfoDescription& lfo) {
    // This tag is written by hand because element() always emits an opening and a closing tag,
    // never a self-closing one.
    const std::string template_reference =
        indentation(5) + "<template file=\"" + MUSIC_LFO_TEMPLATE_FILE + "\"/>\n";
    const std::string controller =
        block(4, "controller", element(5, "cc", std::to_string(lfo.controller)) + template_reference);
    // The lfo element sits at depth 2, inside the modulator block that write_music_description
    // adds at depth 1.
    return block(2, "lfo",
                 element(3, "wave", lfo.wave) + block(3, "tempo", note_length(4, lfo.period) + controller));
}

std::string modulator_element(const EnvelopeDescription& envelope) {
    return block(2, "envelope",
                 stage(3, "attack", envelope.attack) + stage(3, "decay", envelope.decay) +
                     element(3, "sustain", number(envelope.sustain_percent), " unit=\"percent\"") +
                     stage(3, "release", envelope.release));
}

std::string modulator_element(const ArpDescription& arp) {
    return block(2, "arp",
                 element(3, "pattern", arp.pattern) + element(3, "octaves", std::to_string(arp.octaves)) +
                     note_length(3, arp.step));
}

}  // namespace

// The list is built once on the first call and shared afterwards. Its order is the output order,
// and the chords track appears twice, giving two modulators with the same association.
const std::vector<ModulatorDescription>& music_modulators() {
    static const std::vector<ModulatorDescription> modulators = {
        // The organ's brightness breathes over a half note.
        {TRACK_ORGAN, LfoDescription{"sine", {1, "2"}, CONTROLLER_BRIGHTNESS}, 0.6f},
        // The siren's warble: a saw in triplet eighths on the modulation wheel.
        {TRACK_SIREN, LfoDescription{"saw", {1, "8t"}, 1}, std::nullopt},
        // The melodica's envelope as the synthesizer plays it.
        {TRACK_LEAD,
         EnvelopeDescription{{MELODICA_ENVELOPE.attack, "linear"},
                             {MELODICA_ENVELOPE.decay, "exp"},
                             MELODICA_ENVELOPE.sustain * 100.0f,
                             {MELODICA_ENVELOPE.release, "exp"}},
         std::nullopt},
        // The skank's chop: a snap up, a quick fall, nothing held.
        {TRACK_CHORDS, EnvelopeDescription{{0.002f, "exp_inv"}, {0.12f, "exp"}, 0.0f, {0.04f, "linear"}},
         1.0f},
        {TRACK_CHORDS, ArpDescription{"updown", 2, {1, "16"}}, 0.8f},
    };
    return modulators;
}

// Four ranges of 32 cover controller values 0 to 127 without gaps; a value of 70, for example,
// falls in the quarter-note range.
const std::vector<TemplateRange>& lfo_template_ranges() {
    static const std::vector<TemplateRange> ranges = {
        {0, 31, {1, "16"}}, {32, 63, {1, "8t"}}, {64, 95, {1, "4"}}, {96, 127, {1, "2"}}};
    return ranges;
}

std::string write_music_description() {
    std::string modulators;
    for (const ModulatorDescription& description : music_modulators()) {
        // std::visit calls the modulator_element overload that matches whichever alternative the
        // variant holds.
        std::string body = std::visit([](const auto& modulator) { return modulator_element(modulator); },
                                      description.modulator);
        // Only an absent intensity is skipped; an intensity of 0 is still written.
        if (description.intensity)
            body += element(2, "intensity", number(*description.intensity), " unit=\"float\"");
        modulators +=
            block(1, "modulator", body, std::string(" association=\"") + description.association + "\"");
    }
    // The XML declaration comes first, then the single root element.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           block(0, "modulators", modulators,
                 std::string(" stream_filename=\"") + MUSIC_STREAM_FILE + "\" mididata_filename=\"" +
                     MUSIC_SCORE_FILE + "\"");
}

std::string write_lfo_template() {
    std::string ranges;
    for (const TemplateRange& range : lfo_template_ranges())
        ranges += block(2, "range",
                        element(3, "min", std::to_string(range.min)) +
                            element(3, "max", std::to_string(range.max)) +
                            block(3, "value", note_length(4, range.length)));
    // The nesting is unit, then template, then one range per entry, each range holding its note
    // length.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + block(0, "unit", block(1, "template", ranges));
}
