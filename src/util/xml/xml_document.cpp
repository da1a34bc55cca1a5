#include "util/xml/xml_document.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "util/data/data.h"
#include "util/xml/xml_depth.h"

namespace {

bool names_collada_document(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".dae";
}

// The longest UTF-8 sequence the parser copies at once.
constexpr size_t UTF8_READ_AHEAD = 4;

// The whole file with its line ends made "\n", as the parser's own file loading does.
std::string read_normalised_text(FILE* file) {
    std::string raw;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) raw.append(chunk, n);
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r') {
            text += raw[i];
            continue;
        }
        text += '\n';
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    }
    return text;
}

}  // namespace

bool load_xml_document(TiXmlDocument& document, const std::string& path, std::string* why) {
    document.SetValue(path);
    FILE* file = names_collada_document(path) ? std::fopen(path.c_str(), "rb") : open_file(path, "rb");
    if (file == nullptr) {
        // The error TinyXML gives when it opens a file by name and fails.
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        if (why) *why = document.ErrorDesc();
        return false;
    }
    const std::string text = read_normalised_text(file);
    std::fclose(file);
    if (xml_nesting_depth(text) > XML_MAX_NESTING) {
        if (why) *why = "Elements nested deeper than " + std::to_string(XML_MAX_NESTING) + " levels";
        return false;
    }
    // The parser reads a multi-byte character whole, even one cut short by the end of the text:
    // zeros after the terminating one keep those reads inside the buffer.
    std::vector<char> buffer(text.size() + 1 + UTF8_READ_AHEAD, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    document.Parse(buffer.data(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error() && why) *why = document.ErrorDesc();
    return !document.Error();
}
