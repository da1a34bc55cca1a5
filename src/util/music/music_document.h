#pragma once
// What the music description and the controller template documents share: loading, relative
// paths, required attributes, and numbers read from element text the way scanf's "%i", "%f" and
// "%i%s" read them.
#include <tinyxml.h>

#include <optional>
#include <string>

// Loads the document, or ends the run naming it and the parser's complaint.
void load_music_document(TiXmlDocument& document, const std::string& path);

// `path` up to and including its last "/"; empty when it has none. Paths inside a document are
// relative to the document's folder.
std::string document_folder(const std::string& path);

// The attribute's value; a missing attribute ends the run naming element and attribute.
std::string required_attribute(const TiXmlElement& element, const char* attribute);

// The element's text; empty for an element without text.
std::string element_text(const TiXmlElement& element);

// An integer as "%i" reads it: leading white space, a sign, a C base prefix ("0x" hexadecimal, a
// leading 0 octal). Nothing when the text doesn't start with one, or it doesn't fit an int.
// `rest` receives the text after the number.
std::optional<int> parse_int(const std::string& text, std::string* rest = nullptr);
// A number as "%f" reads it; nothing when the text doesn't start with one.
std::optional<float> parse_float(const std::string& text);

// A note-length denominator as "%i%s" reads it: the number, then the first non-blank character
// after it, which marks a triplet when it is "t" or "T" (later characters are ignored).
struct NoteDenominator {
    std::optional<int> value;
    bool triplet = false;
};
NoteDenominator parse_denominator(const std::string& text);
