/*
 * Scans the markup from one '<' to the next, skipping comments, CDATA, processing instructions and
 * declarations whole. A depth counter drops at each end tag and rises at each start tag that does
 * not end in "/>". The result is the highest depth any start tag reaches.
 */
#include "util/xml/xml_depth.h"

#include <algorithm>

namespace {

bool starts_with(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The position just past `end` at or after `from`, or the text's size when there is none.
size_t past(const std::string& text, size_t from, const char* end) {
    const size_t at = text.find(end, from);
    return at == std::string::npos ? text.size() : at + std::char_traits<char>::length(end);
}

}  // namespace

size_t xml_nesting_depth(const std::string& text) {
    size_t depth = 0, deepest = 0;
    size_t i = text.find('<');
    while (i < text.size()) {
        if (starts_with(text, i, "<!--")) {
            i = past(text, i + 4, "-->");
        } else if (starts_with(text, i, "<![CDATA[")) {
            i = past(text, i + 9, "]]>");
        } else if (starts_with(text, i, "<?")) {
            i = past(text, i + 2, "?>");
        } else if (starts_with(text, i, "<!")) {
            i = past(text, i + 2, ">");
        } else if (starts_with(text, i, "</")) {
            // A stray end tag cannot drive the count below zero.
            if (depth > 0) --depth;
            i = past(text, i + 2, ">");
        } else {
            // A start tag: to its '>', stepping over quoted attribute values.
            size_t j = i + 1;
            char quote = 0;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // A start tag with no '>' is not counted; j is then the text's size, and the scan
            // ends.
            if (j < text.size()) {
                deepest = std::max(deepest, depth + 1);
                // In "<a><b/></a>" the b tag reaches depth 2 but leaves the count at 1, so the
                // result is 2.
                if (text[j - 1] != '/') ++depth;  // an empty element closes itself
            }
            i = j + 1;
        }
        i = text.find('<', i);
    }
    return deepest;
}
