#include "util/music/controller_template.h"

#include "util/error/error.h"
#include "util/music/modulators/modulator.h"
#include "util/music/music_document.h"

namespace {

// A range whose numbers don't parse would have no meaning, so it is reported, naming the range
// (counted from 1) and the document.
[[noreturn]] void report_unreadable(const TiXmlElement* element, int range, const std::string& path) {
    report_fatal_error("Could not read " << element->Value() << " '" << element_text(*element)
                                         << "' of range " << range << " in " << path);
}

int range_number(const TiXmlElement* element, int range, const std::string& path) {
    const std::optional<int> value = parse_int(element_text(*element));
    if (!value) report_unreadable(element, range, path);
    return *value;
}

void add_range(const TiXmlElement* cur_el, int range, const std::string& path, Modulator& modulator) {
    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(cur_el->FirstChildElement( "min" ));
    fatal_null_check(cur_el->FirstChildElement( "max" ));
    fatal_null_check(cur_el->FirstChildElement( "value" ));
    fatal_null_check(cur_el->FirstChildElement( "value" )->FirstChildElement( "numerator" ));
    fatal_null_check(cur_el->FirstChildElement( "value" )->FirstChildElement( "denominator" ));
    // clang-format on
    const TiXmlElement* value = cur_el->FirstChildElement("value");

    // Only the low 8 bits of min and max are kept.
    const uint8_t min = uint8_t(range_number(cur_el->FirstChildElement("min"), range, path));
    const uint8_t max = uint8_t(range_number(cur_el->FirstChildElement("max"), range, path));
    const int numerator = range_number(value->FirstChildElement("numerator"), range, path);
    const TiXmlElement* denominator_element = value->FirstChildElement("denominator");
    const NoteDenominator denominator = parse_denominator(element_text(*denominator_element));
    if (!denominator.value) report_unreadable(denominator_element, range, path);
    modulator.add_range(min, max, numerator, *denominator.value, denominator.triplet);
}

}  // namespace

void read_controller_template(const std::string& path, Modulator& modulator) {
    TiXmlDocument document;
    load_music_document(document, path);
    const TiXmlElement* element = document.FirstChildElement("unit");
    fatal_null_check(element);
    // The report quotes these checks as written, spaces included.
    // clang-format off
    fatal_null_check(element->FirstChildElement( "template" ));
    fatal_null_check(element->FirstChildElement( "template" )->FirstChildElement( "range" ));
    // clang-format on

    int range = 1;
    for (const TiXmlElement* cur_el = element->FirstChildElement("template")->FirstChildElement("range");
         cur_el != nullptr; cur_el = cur_el->NextSiblingElement("range"))
        add_range(cur_el, range++, path, modulator);
}
