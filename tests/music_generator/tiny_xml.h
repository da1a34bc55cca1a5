#pragma once
// A minimal XML reader for checking the generated documents: elements, attributes in double
// quotes and text; the declaration and comments are skipped. Anything else, and any tag left
// open or closed out of turn, throws std::runtime_error.
#include <map>
#include <string>
#include <vector>

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<XmlElement> children;

    // The first child of that name, or null.
    const XmlElement* child(const std::string& child_name) const;
};

// The document's root element.
XmlElement parse_xml(const std::string& document);
