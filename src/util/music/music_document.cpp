/*
 * Loads music documents, derives their folder, and reads required attributes, element text and
 * numbers from them, with every hard failure ending the run through report_fatal_error.
 */
#include "util/music/music_document.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "util/error/error.h"
#include "util/xml/xml_document.h"

void load_music_document(TiXmlDocument& document, const std::string& path) {
    std::string why;
    if (!load_xml_document(document, path, &why))
        report_fatal_error("Could not load " << path << ". Error='" << why << "'. Exiting.\n");
}

std::string document_folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "songs/show.xml" gives "songs/"; a path with no slash gives "", so names are used as they
    // stand.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string required_attribute(const TiXmlElement& element, const char* attribute) {
    const char* value = element.Attribute(attribute);
    if (value == nullptr)
        report_fatal_error("Element " << element.Value() << " has no " << attribute << " attribute");
    // An attribute that is present but empty gives "" and is not fatal.
    return value;
}

std::string element_text(const TiXmlElement& element) {
    const char* text = element.GetText();
    return text ? text : "";
}

std::optional<int> parse_int(const std::string& text, std::string* rest) {
    const char* start = text.c_str();
    char* end = nullptr;
    // errno is cleared first so that ERANGE can only come from this strtol call.
    errno = 0;
    const long value = std::strtol(start, &end, 0);
    // The extra bounds check matters where long is wider than int.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    // `rest` is written only when a number was read.
    if (rest) *rest = end;
    return int(value);
}

std::optional<float> parse_float(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    if (end == start) return std::nullopt;
    return value;
}

NoteDenominator parse_denominator(const std::string& text) {
    NoteDenominator denominator;
    std::string rest;
    denominator.value = parse_int(text, &rest);
    // On failure `triplet` stays false and `value` stays empty.
    if (!denominator.value) return denominator;
    size_t suffix = 0;
    while (suffix < rest.size() && std::isspace(static_cast<unsigned char>(rest[suffix]))) ++suffix;
    // "8 t" and "8T" are triplets; "8x" and "8" are not.
    denominator.triplet = suffix < rest.size() && (rest[suffix] == 't' || rest[suffix] == 'T');
    return denominator;
}
