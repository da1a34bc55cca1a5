/*
 * Reads the children of a `modulators` element and attaches one modulator per child to the MIDI
 * track named by its `association` attribute. Each child may hold an `lfo`, an `envelope` or an
 * `arp`, and only the first of these that is present is built. The builder checks that the
 * required sub-elements exist, reads their text, and pushes the new LFO, ADSR or Arp onto the back
 * of `track.modulators`. An optional `intensity` child is applied afterwards to whatever modulator
 * is then last on that track. Numbers that fail to parse take the defaults below, while unknown
 * names and units are fatal.
 */
#include "util/music/modulator_elements.h"

#include <memory>

#include "util/error/error.h"
#include "util/music/controller_template.h"
#include "util/music/midi.h"
#include "util/music/modulators/adsr.h"
#include "util/music/modulators/arp.h"
#include "util/music/modulators/lfo.h"
#include "util/music/music_document.h"

namespace {

// Numbers that don't parse keep these.
constexpr int INT_DEFAULT = -1;
// Used for envelope times and the sustain level when their text doesn't parse. A time then counts
// as 1 s, which is 2 beats at 120 bpm, and a sustain level as 1 percent, which is 0.01.
constexpr float ENVELOPE_DEFAULT = 1.0f;
// An intensity whose text doesn't parse becomes 0, not the Modulator's own default of 1.
constexpr float INTENSITY_DEFAULT = 0.0f;

// An element with no text reads as "", which fails to parse and gives -1.
int element_int(const TiXmlElement* element) {
    return parse_int(element_text(*element)).value_or(INT_DEFAULT);
}

float element_float(const TiXmlElement* element, float fallback) {
    return parse_float(element_text(*element)).value_or(fallback);
}

// The caller dereferences `value` unchecked, so a failed parse must leave it filled. For example,
// "8t" gives 8 as a triplet, while "" gives -1 and no triplet.
NoteDenominator element_denominator(const TiXmlElement* element) {
    NoteDenominator denominator = parse_denominator(element_text(*element));
    if (!denominator.value) denominator.value = INT_DEFAULT;
    return denominator;
}

// The match is exact and case-sensitive, so "Sine" counts as unrecognized.
int32_t lfo_wave(const std::string& text) {
    if (text == "sine") return LFO_WAVE_SINE;
    if (text == "saw") return LFO_WAVE_SAW;
    report_fatal_error("Unrecognized LFO wave type: " << text);
}

int32_t arp_pattern(const std::string& text) {
    if (text == "updown") return ARP_PATTERN_UPDOWN;
    if (text == "up") return ARP_PATTERN_UP;
    if (text == "down") return ARP_PATTERN_DOWN;
    report_fatal_error("Unrecognized arp pattern: " << text);
}

// The slope comes from the phase's `slope` attribute, not its text; a missing attribute is fatal
// in required_attribute.
int32_t envelope_slope(const TiXmlElement* phase) {
    const std::string slope = required_attribute(*phase, "slope");
    if (slope == "linear") return ADSR_SLOPE_LINEAR;
    if (slope == "exp") return ADSR_SLOPE_EXP;
    if (slope == "exp_inv") return ADSR_SLOPE_EXP_INV;
    report_fatal_error("Unrecognized slope type: " << slope);
}

// An attack, decay or release time in beats; the document gives it in seconds.
float envelope_time(const TiXmlElement* phase, float bpm) {
    const float value = element_float(phase, ENVELOPE_DEFAULT);
    const std::string unit = required_attribute(*phase, "unit");
    if (unit != "s") report_fatal_error("Unrecognized unit type: " << unit);
    // Converts seconds to beats with seconds / 60 x bpm, so 2 s at 120 bpm gives 4 beats.
    return value / 60.0f * bpm;
}

float envelope_level(const TiXmlElement* sustain) {
    const float value = element_float(sustain, ENVELOPE_DEFAULT);
    const std::string unit = required_attribute(*sustain, "unit");
    if (unit != "percent") report_fatal_error("Unrecognized unit type: " << unit);
    // Converts the percentage to a fraction with no clamping: 75 gives 0.75 and 150 gives 1.5.
    return value / 100.0f;
}

// Numerator, denominator and cc are read from under `tempo`, with cc one level deeper under
// `tempo/controller`. The LFO is pushed onto the track before its controller template is read, so
// the template fills the modulator already on the track.
void add_lfo(const TiXmlElement* lfo_element, MidiTrack& track, const std::string& folder) {
    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(lfo_element->FirstChildElement( "wave" ));
    // clang-format on
    const int32_t wave = lfo_wave(element_text(*lfo_element->FirstChildElement("wave")));
    const TiXmlElement* tempo_element = lfo_element->FirstChildElement("tempo");
    fatal_null_check(tempo_element);
    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(tempo_element->FirstChildElement( "numerator" ));
    fatal_null_check(tempo_element->FirstChildElement( "denominator" ));
    fatal_null_check(tempo_element->FirstChildElement( "controller" ));
    fatal_null_check(tempo_element->FirstChildElement( "controller" )->FirstChildElement( "cc" ));
    // clang-format on
    const TiXmlElement* controller = tempo_element->FirstChildElement("controller");
    const int numerator = element_int(tempo_element->FirstChildElement("numerator"));
    const NoteDenominator denominator = element_denominator(tempo_element->FirstChildElement("denominator"));
    const int cc = element_int(controller->FirstChildElement("cc"));

    // The period comes from the note length: numerator 1 with denominator "4t" gives 1 x 4 / 4 = 1
    // beat, times two thirds, about 0.667 beats.
    track.modulators.push_back(
        std::make_unique<LFO>(wave, cc, numerator, *denominator.value, denominator.triplet));
    Modulator& lfo = *track.modulators.back();

    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(tempo_element->FirstChildElement( "controller" )->FirstChildElement( "template" ));
    // clang-format on
    const TiXmlElement* template_element = controller->FirstChildElement("template");
    // `folder` is empty or ends in "/", so plain concatenation yields a path relative to the
    // document.
    read_controller_template(folder + required_attribute(*template_element, "file"), lfo);
}

// Builds the ADSR once all four phases are known to exist. The three times are converted to beats
// at `bpm`, and the sustain level becomes a fraction from its percentage.
void add_envelope(const TiXmlElement* env_element, MidiTrack& track, float bpm) {
    // Every phase must be there before any value is read.
    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(env_element->FirstChildElement( "attack" ));
    fatal_null_check(env_element->FirstChildElement( "decay" ));
    fatal_null_check(env_element->FirstChildElement( "sustain" ));
    fatal_null_check(env_element->FirstChildElement( "release" ));
    // clang-format on
    const TiXmlElement* attack = env_element->FirstChildElement("attack");
    const TiXmlElement* decay = env_element->FirstChildElement("decay");
    const TiXmlElement* sustain = env_element->FirstChildElement("sustain");
    const TiXmlElement* release = env_element->FirstChildElement("release");

    // For each phase the time is read and its unit checked before its slope attribute is.
    const float attack_time = envelope_time(attack, bpm);
    const int32_t attack_slope = envelope_slope(attack);
    const float decay_time = envelope_time(decay, bpm);
    const int32_t decay_slope = envelope_slope(decay);
    const float sustain_level = envelope_level(sustain);
    const float release_time = envelope_time(release, bpm);
    const int32_t release_slope = envelope_slope(release);
    track.modulators.push_back(std::make_unique<ADSR>(attack_time, attack_slope, decay_time, decay_slope,
                                                      sustain_level, release_time, release_slope));
}

// Unlike an LFO, the arp keeps octaves, numerator and denominator as direct children. The pattern
// is checked and read before those three are looked for.
void add_arp(const TiXmlElement* arp_element, MidiTrack& track) {
    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(arp_element->FirstChildElement( "pattern" ));
    // clang-format on
    const int32_t pattern = arp_pattern(element_text(*arp_element->FirstChildElement("pattern")));
    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(arp_element->FirstChildElement( "octaves" ));
    fatal_null_check(arp_element->FirstChildElement( "numerator" ));
    fatal_null_check(arp_element->FirstChildElement( "denominator" ));
    // clang-format on
    const int octaves = element_int(arp_element->FirstChildElement("octaves"));
    const int numerator = element_int(arp_element->FirstChildElement("numerator"));
    const NoteDenominator denominator = element_denominator(arp_element->FirstChildElement("denominator"));
    track.modulators.push_back(
        std::make_unique<Arp>(pattern, octaves, numerator, *denominator.value, denominator.triplet));
}

// The intensity applies to the modulator added last to the track, by this element or before.
void apply_intensity(const TiXmlElement* intensity, MidiTrack& track) {
    // The unit is checked before the track is known to have a modulator, so a wrong unit is
    // reported first.
    const std::string unit = required_attribute(*intensity, "unit");
    if (unit != "float") report_fatal_error("Unexpected intensity unit: " << unit);
    if (track.modulators.empty())
        report_fatal_error("Intensity given for track " << *track.name << ", which has no modulator");
    // Only the intensity of the last modulator on the track changes; earlier modulators keep
    // theirs.
    track.modulators.back()->intensity = element_float(intensity, INTENSITY_DEFAULT);
}

// An element with none of lfo, envelope or arp adds nothing, but its intensity can still change
// the track's existing last modulator.
void read_modulator_element(const TiXmlElement& element, MidiFile& midi, float bpm,
                            const std::string& folder) {
    const std::string association = required_attribute(element, "association");
    MidiTrack* track = midi.find_track(association);
    if (track == nullptr)
        report_fatal_error("Could not find track " << association << " to attach a modulator to");

    // One modulator per element: an lfo wins over an envelope, an envelope over an arp.
    if (const TiXmlElement* lfo = element.FirstChildElement("lfo"))
        add_lfo(lfo, *track, folder);
    else if (const TiXmlElement* envelope = element.FirstChildElement("envelope"))
        add_envelope(envelope, *track, bpm);
    else if (const TiXmlElement* arp = element.FirstChildElement("arp"))
        add_arp(arp, *track);

    // Only the first `intensity` child is read. It runs after the modulator is added, so it
    // reaches the one this element built.
    if (const TiXmlElement* intensity = element.FirstChildElement("intensity"))
        apply_intensity(intensity, *track);
}

}  // namespace

// Every child element is read whatever its tag name, so document order becomes the order of the
// modulators within each track.
void read_modulator_elements(const TiXmlElement& modulators, MidiFile& midi, float bpm,
                             const std::string& folder) {
    for (const TiXmlElement* element = modulators.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
        read_modulator_element(*element, midi, bpm, folder);
}
