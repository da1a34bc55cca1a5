/*
 * Parses a whole string into one XmlElement tree by recursive descent. Parser walks the text with
 * a single offset: document() skips an optional declaration and any comments around exactly one
 * root, and element() reads a tag and its attributes, then text, comments and nested elements
 * until the matching close tag. Each error throws std::runtime_error naming the offset reached.
 * XmlElement::child looks only at an element's direct children.
 */
#include "tiny_xml.h"

#include <cctype>
#include <stdexcept>

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    XmlElement document() {
        skip_space();
        // At the end of the text compare returns nonzero rather than throwing, so an empty
        // document falls through to element(), which then reports the missing '<'.
        if (text_.compare(at_, 5, "<?xml") == 0) skip_past("?>");
        skip_misc();
        XmlElement root = element();
        skip_misc();
        if (at_ != text_.size()) fail("content after the root element");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at offset " + std::to_string(at_));
    }
    void skip_space() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    void skip_past(const std::string& marker) {
        const size_t end = text_.find(marker, at_);
        if (end == std::string::npos) fail("missing " + marker);
        at_ = end + marker.size();
    }
    void skip_misc() {
        // Alternates whitespace and comments until neither is next, so any mix of them around the
        // root is passed over.
        for (skip_space(); text_.compare(at_, 4, "<!--") == 0; skip_space()) skip_past("-->");
    }
    void expect(char c) {
        if (at_ >= text_.size() || text_[at_] != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }
    std::string name() {
        const size_t start = at_;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                      text_[at_] == '_' || text_[at_] == '-' || text_[at_] == ':'))
            ++at_;
        if (at_ == start) fail("expected a name");
        return text_.substr(start, at_ - start);
    }

    XmlElement element() {
        expect('<');
        XmlElement node;
        node.name = name();
        // Attributes are read until '>' or '/'. A value is taken verbatim between double quotes
        // with no entity decoding, and a single-quoted value fails at expect('"').
        for (skip_space(); at_ < text_.size() && text_[at_] != '>' && text_[at_] != '/'; skip_space()) {
            const std::string attribute = name();
            expect('=');
            expect('"');
            const size_t end = text_.find('"', at_);
            if (end == std::string::npos) fail("unterminated attribute");
            // emplace reports false in .second for a name already in the map, so a duplicate
            // attribute throws instead of being overwritten.
            if (!node.attributes.emplace(attribute, text_.substr(at_, end - at_)).second)
                fail("repeated attribute");
            at_ = end + 1;
        }
        if (text_.compare(at_, 2, "/>") == 0) {
            at_ += 2;
            return node;
        }
        expect('>');
        for (;;) {
            const size_t tag = text_.find('<', at_);
            if (tag == std::string::npos) fail("unclosed <" + node.name + ">");
            // Text pieces on either side of comments and children are appended together, so a text
            // element split by a comment keeps all its text.
            node.text += text_.substr(at_, tag - at_);
            at_ = tag;
            if (text_.compare(at_, 4, "<!--") == 0) {
                skip_past("-->");
            } else if (text_.compare(at_, 2, "</") == 0) {
                at_ += 2;
                // Names must match exactly: in <a><b></a> this check fails while closing b.
                if (name() != node.name) fail("</...> does not close <" + node.name + ">");
                skip_space();
                expect('>');
                // Only text elements keep their text; the layout between child elements goes.
                if (!node.children.empty()) node.text.clear();
                return node;
            } else {
                node.children.push_back(element());
            }
        }
    }

    // Only a reference is held, so the parsed string must outlive the Parser; parse_xml keeps it
    // alive for the whole call.
    const std::string& text_;
    size_t at_ = 0;
};

}  // namespace

const XmlElement* XmlElement::child(const std::string& child_name) const {
    for (const XmlElement& element : children)
        if (element.name == child_name) return &element;
    return nullptr;
}

XmlElement parse_xml(const std::string& document) { return Parser(document).document(); }
